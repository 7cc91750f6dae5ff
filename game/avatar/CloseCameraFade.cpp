/*
 * Sets a model's opacity from the distance between the camera and a target point. Start fills in
 * missing references and disables the component with a logged error if one is still absent. Update
 * then either hides the renderer or shows it with the opacity for that distance.
 */
#include "avatar/CloseCameraFade.h"

#include "core/Engine.h"
#include "core/GameObject.h"
#include "core/Transform.h"
#include "render/Camera.h"
#include "render/MeshRenderer.h"

namespace busline {

void CloseCameraFade::Describe(TypeBuilder<CloseCameraFade>& t) {
    t.Field("camera", &CloseCameraFade::camera)
        .Field("cameraTarget", &CloseCameraFade::cameraTarget)
        .Field("renderer", &CloseCameraFade::renderer)
        .Field("fadeDistance", &CloseCameraFade::fadeDistance)
        .Field("hideDistance", &CloseCameraFade::hideDistance);
}

void CloseCameraFade::Start() {
    if (!camera) camera = busline::Camera::Main(world());
    // Falls back to the model's own position as the point to measure from.
    if (!cameraTarget) cameraTarget = transform();
    if (!renderer) renderer = gameObject().GetComponent<MeshRenderer>();
    if (!cameraTarget) {
        Fail("No camera target assigned. Please correct and restart.");
    } else if (!renderer) {
        Fail("No renderer assigned. Please correct and restart.");
    } else if (!camera) {
        Fail("No camera assigned. Please correct and restart.");
    }
}

void CloseCameraFade::Fail(const char* message) {
    world().engine().log().Error(message);
    setEnabled(false);
}

float CloseCameraFade::OpacityAt(float d) const {
    if (d >= fadeDistance) return 1.0f;
    // With the default distances of 2 and 1, a camera 1.5 away gives 1 - 0.5 / 1 = 0.5.
    return 1.0f - (fadeDistance - d) / (fadeDistance - hideDistance);
}

void CloseCameraFade::Update() {
    if (!camera || !cameraTarget || !renderer) return;
    const float d = glm::distance(cameraTarget->position(), camera->transform().position());
    // Checked before OpacityAt, which would go below 0 for anything nearer than hideDistance.
    if (d < hideDistance) {
        renderer->setEnabled(false);
        return;
    }
    ShowWithOpacity(OpacityAt(d));
}

void CloseCameraFade::ShowWithOpacity(float opacity) {
    // Needed on the way back out, as the renderer may have been switched off while the camera was
    // close.
    renderer->setEnabled(true);
    // Only touch the colour when it changes, so a model that never fades
    // keeps drawing with its shared material.
    if (renderer->currentMaterial().color.a == opacity) return;
    renderer->ownMaterial().color.a = opacity;
}

}  // namespace busline
