#pragma once
#include "core/Component.h"
#include "core/Ref.h"
#include "core/TypeRegistry.h"

namespace busline {

class Transform;

// Orbits a target: drag turns it, the scroll wheel zooms, and moving the
// target with the stick or keys swings the camera back behind it.
class CameraOrbit : public Component {
public:
    Ref<Transform> target;
    float targetHeight = 1.7f;
    float distance = 10.0f;
    float maxDistance = 20.0f;
    float minDistance = 0.6f;
    float xSpeed = 200.0f;
    float ySpeed = 200.0f;
    int yMinLimit = -80;
    int yMaxLimit = 80;
    int zoomRate = 40;
    float rotationDampening = 3.0f;
    float zoomDampening = 5.0f;

    float yaw() const { return xDeg; }
    float pitch() const { return yDeg; }
    float currentZoom() const { return currentDistance; }
    float desiredZoom() const { return desiredDistance; }

    void Start() override;
    void LateUpdate() override;

    static void Describe(TypeBuilder<CameraOrbit>& t);

private:
    // False when the pointer is busy with the HUD.
    bool Turn(float dt);
    void Zoom(float dt);

    float xDeg = 0.0f;
    float yDeg = 0.0f;
    float currentDistance = 0.0f;
    float desiredDistance = 0.0f;
    float correctedDistance = 0.0f;
};

}  // namespace busline
