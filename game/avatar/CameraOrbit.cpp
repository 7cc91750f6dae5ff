/*
 * Keeps a heading, a pitch and a distance, and rebuilds the camera's pose from them after each
 * frame's updates. Start takes the angles from the current rotation, so the view does not jump;
 * then LateUpdate runs Turn, Zoom and the placement in that order, since the pose needs both
 * results. The zoom has a wanted distance, which the wheel moves at once, and a current one that
 * eases after it.
 */
#include "avatar/CameraOrbit.h"

#include <algorithm>
#include <cmath>

#include "avatar/CameraAngles.h"
#include "avatar/PointerOverInterface.h"
#include "core/Engine.h"
#include "core/Transform.h"
#include "hud/InputAxes.h"

namespace busline {

using namespace camera_angles;

void CameraOrbit::Describe(TypeBuilder<CameraOrbit>& t) {
    t.Field("target", &CameraOrbit::target)
        .Field("targetHeight", &CameraOrbit::targetHeight)
        .Field("distance", &CameraOrbit::distance)
        .Field("maxDistance", &CameraOrbit::maxDistance)
        .Field("minDistance", &CameraOrbit::minDistance)
        .Field("xSpeed", &CameraOrbit::xSpeed)
        .Field("ySpeed", &CameraOrbit::ySpeed)
        .Field("yMinLimit", &CameraOrbit::yMinLimit)
        .Field("yMaxLimit", &CameraOrbit::yMaxLimit)
        .Field("zoomRate", &CameraOrbit::zoomRate)
        .Field("rotationDampening", &CameraOrbit::rotationDampening)
        .Field("zoomDampening", &CameraOrbit::zoomDampening);
}

void CameraOrbit::Start() {
    xDeg = YawOf(transform().rotation());
    yDeg = PitchOf(transform().rotation());
    currentDistance = desiredDistance = correctedDistance = distance;
}

void CameraOrbit::LateUpdate() {
    if (!target) return;
    const float dt = world().engine().clock().deltaTime();
    // A drag that belongs to the HUD leaves the camera alone this frame.
    if (!Turn(dt)) return;
    Zoom(dt);
    const Quat rotation = FromPitchYaw(yDeg, xDeg);
    const Vec3 position = target->position() - rotation * kForward * currentDistance + Vec3{0.0f, targetHeight, 0.0f};
    transform().SetPositionAndRotation(position, rotation);
}

bool CameraOrbit::Turn(float dt) {
    const InputAxes& input = InputAxes::Of(world().engine());
    if (input.GetButton("Mouse0")) {
        if (PointerOverInterface(world())) return false;
        // An axis value of 1 at speed 200 turns 4 degrees, whatever the frame time.
        xDeg += input.GetAxis("Mouse X") * xSpeed * 0.02f;
        yDeg -= input.GetAxis("Mouse Y") * ySpeed * 0.02f;
    } else if (input.GetAxis("Vertical") != 0.0f || input.GetAxis("Horizontal") != 0.0f) {
        // Reached only without a drag, so dragging wins over swinging back behind a moving target.
        xDeg = LerpAngle(YawOf(transform().rotation()), YawOf(target->rotation()), rotationDampening * dt);
    }
    yDeg = ClampAngle(yDeg, static_cast<float>(yMinLimit), static_cast<float>(yMaxLimit));
    return true;
}

void CameraOrbit::Zoom(float dt) {
    const float scroll = InputAxes::Of(world().engine()).GetAxis("Mouse ScrollWheel");
    // Scaled by the distance, so zooming is finer close in: at 10 m, a scroll of 0.1 over 0.02 s
    // at rate 40 moves 0.8 m.
    desiredDistance -= scroll * dt * static_cast<float>(zoomRate) * std::abs(desiredDistance);
    desiredDistance = std::clamp(desiredDistance, minDistance, maxDistance);
    correctedDistance = desiredDistance;
    // At dampening 5 and 0.02 s this closes a tenth of the gap.
    currentDistance = glm::mix(currentDistance, correctedDistance, std::clamp(dt * zoomDampening, 0.0f, 1.0f));
    currentDistance = std::clamp(currentDistance, minDistance, maxDistance);
}

}  // namespace busline
