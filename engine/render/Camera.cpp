/*
 * Gives a camera its matrices and registers it with the engine's RenderWorld while it is enabled.
 * View and Perspective build the two halves of the transform, and WorldToScreenPoint chains them
 * to turn a world position into pixels.
 */
#include "render/Camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include "core/Engine.h"
#include "core/GameObject.h"
#include "core/World.h"
#include "render/RenderWorld.h"

namespace busline {

Mat4 Camera::Perspective(float fieldOfViewDegrees, float aspect, float nearPlane, float farPlane) {
    return glm::perspectiveRH_NO(glm::radians(fieldOfViewDegrees), aspect, nearPlane, farPlane);
}

Mat4 Camera::View(const Vec3& position, const Quat& rotation) {
    // The world looks along +Z; GL view space along -Z: flip Z after
    // undoing the camera's pose.
    const Mat4 cameraToWorld = glm::translate(Mat4(1.0f), position) * glm::mat4_cast(rotation);
    return glm::scale(Mat4(1.0f), Vec3(1.0f, 1.0f, -1.0f)) * glm::inverse(cameraToWorld);
}

Mat4 Camera::worldToCameraMatrix() const { return View(transform().position(), transform().rotation()); }

// On an 800x600 screen a point at ndc (0.5, 0) lands at (0.75 * 800, 0.5 * 600) = (600, 300). The
// depth is taken from view space, where forward is -Z: 5 units ahead is view.z = -5 and returns 5.
Vec3 Camera::WorldToScreenPoint(const Vec3& world, Vec2 screenSize) const {
    const float aspect = screenSize.y > 0.0f ? screenSize.x / screenSize.y : 1.0f;
    const Vec4 view = worldToCameraMatrix() * Vec4(world, 1.0f);
    const Vec4 clip = projectionMatrix(aspect) * view;
    // A point in the camera's own plane has w = 0; the tiny substitute avoids a division by zero.
    const float w = clip.w != 0.0f ? clip.w : 1e-6f;
    const Vec2 ndc = Vec2(clip.x, clip.y) / w;
    return {(ndc.x * 0.5f + 0.5f) * screenSize.x, (ndc.y * 0.5f + 0.5f) * screenSize.y, -view.z};
}

// The first match in the world's order wins, and disabled cameras are passed over, even beside an
// enabled one on the same object.
Camera* Camera::Main(const World& world) {
    for (GameObject* o : world.FindGameObjectsWithTag("MainCamera")) {
        if (!o->activeInHierarchy()) continue;
        for (Camera* c : o->GetComponents<Camera>()) {
            if (c->enabled()) return c;
        }
    }
    return nullptr;
}

void Camera::OnEnable() { RenderWorld::Of(world().engine()).Add(*this); }
void Camera::OnDisable() { RenderWorld::Of(world().engine()).Remove(*this); }

void Camera::Describe(TypeBuilder<Camera>& t) {
    t.Field("fieldOfView", &Camera::fieldOfView)
        .Field("nearClipPlane", &Camera::nearClipPlane)
        .Field("farClipPlane", &Camera::farClipPlane)
        .Field("depth", &Camera::depth)
        .Field("clearFlags", &Camera::clearFlags)
        .Field("backgroundColor", &Camera::backgroundColor);
}

}  // namespace busline
