#pragma once
#include "core/Component.h"
#include "core/TypeRegistry.h"

namespace busline {

// Turns its object while the pointer drags across the world (not the HUD).
class MouseLook2 : public Component {
public:
    enum class RotationAxes { MouseXAndY = 0, MouseX = 1, MouseY = 2 };

    RotationAxes axes = RotationAxes::MouseXAndY;
    float sensitivityX = 5.0f;
    float sensitivityY = 5.0f;
    float minimumX = -360.0f;  // kept for scenes; yaw is not limited
    float maximumX = 360.0f;
    float minimumY = -60.0f;
    float maximumY = 60.0f;

    float currentRotationY() const { return rotationY; }

    void Start() override;
    void Update() override;

    static void Describe(TypeBuilder<MouseLook2>& t);

private:
    void AddPitch(float mouseY);

    float rotationY = 0.0f;
};

}  // namespace busline
