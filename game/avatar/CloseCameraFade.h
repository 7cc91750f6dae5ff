#pragma once
#include "core/Component.h"
#include "core/Ref.h"
#include "core/TypeRegistry.h"

namespace busline {

class Camera;
class MeshRenderer;
class Transform;

// Fades a model out as the camera closes in, and hides it once the camera
// is near enough to be inside it.
class CloseCameraFade : public Component {
public:
    Ref<busline::Camera> camera;
    Ref<Transform> cameraTarget;
    Ref<MeshRenderer> renderer;
    float fadeDistance = 2.0f;
    float hideDistance = 1.0f;

    // 1 at fadeDistance or further, falling to 0 at hideDistance.
    float OpacityAt(float distanceToCamera) const;

    void Start() override;
    void Update() override;

    static void Describe(TypeBuilder<CloseCameraFade>& t);

private:
    void Fail(const char* message);
    void ShowWithOpacity(float opacity);
};

}  // namespace busline
