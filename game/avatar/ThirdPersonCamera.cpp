/*
 * Follows or orbits the avatar with a camera, with the work split over the engine's callbacks.
 * Update reads the look axes, FixedUpdate probes for ground and sweeps for obstacles to set
 * targetDistance, and LateUpdate moves the camera by free look or by following. optimalDistance is
 * the distance wanted with a clear view, targetDistance the one allowed at present, and elevation_
 * the height angle that DistanceUpdate restores. Start has to find both the target and the camera
 * before the rest can work.
 */
#include "avatar/ThirdPersonCamera.h"

#include <algorithm>
#include <cmath>

#include "bodies/Colliders.h"
#include "bodies/Physics.h"
#include "bodies/Rigidbody.h"
#include "core/Engine.h"
#include "core/GameObject.h"
#include "core/Transform.h"
#include "core/World.h"
#include "hud/Joystick.h"
#include "hud/TouchPad.h"
#include "render/Camera.h"

namespace busline {
namespace {

// Angle between two directions in degrees, 0 when either is zero.
float AngleBetween(const Vec3& a, const Vec3& b) {
    const float la = glm::length(a), lb = glm::length(b);
    if (la < 1e-6f || lb < 1e-6f) return 0.0f;
    // Rounding can push the cosine of parallel vectors just past 1, where acos gives NaN; the
    // clamp prevents that.
    return glm::degrees(std::acos(std::clamp(glm::dot(a, b) / (la * lb), -1.0f, 1.0f)));
}

}  // namespace

void ThirdPersonCamera::Describe(TypeBuilder<ThirdPersonCamera>& t) {
    t.Field("target", &ThirdPersonCamera::target)
        .Field("camera", &ThirdPersonCamera::camera)
        .Field("obstacleLayers", &ThirdPersonCamera::obstacleLayers)
        .Field("groundLayers", &ThirdPersonCamera::groundLayers)
        .Field("groundedCheckOffset", &ThirdPersonCamera::groundedCheckOffset)
        .Field("rotationUpdateSpeed", &ThirdPersonCamera::rotationUpdateSpeed)
        .Field("lookUpSpeed", &ThirdPersonCamera::lookUpSpeed)
        .Field("distanceUpdateSpeed", &ThirdPersonCamera::distanceUpdateSpeed)
        .Field("followUpdateSpeed", &ThirdPersonCamera::followUpdateSpeed)
        .Field("maxForwardAngle", &ThirdPersonCamera::maxForwardAngle)
        .Field("minDistance", &ThirdPersonCamera::minDistance)
        .Field("maxDistance", &ThirdPersonCamera::maxDistance)
        .Field("zoomSpeed", &ThirdPersonCamera::zoomSpeed)
        .Field("startDistance", &ThirdPersonCamera::startDistance)
        .Field("startHeight", &ThirdPersonCamera::startHeight)
        .Field("showGizmos", &ThirdPersonCamera::showGizmos)
        .Field("requireLock", &ThirdPersonCamera::requireLock)
        .Field("controlLock", &ThirdPersonCamera::controlLock)
        .Field("JoyStick", &ThirdPersonCamera::JoyStick)
        .Field("TouchPad", &ThirdPersonCamera::TouchPad);
}

void ThirdPersonCamera::Start() {
    OnFootInput::FindControls(world(), JoyStick, TouchPad);
    if (!target) target = gameObject().GetComponent<Collider>();
    if (!camera) camera = busline::Camera::Main(world());
    if (!target) {
        world().engine().log().Error("No target assigned. Please correct and restart.");
        setEnabled(false);
        return;
    }
    if (!camera) {
        world().engine().log().Error("No camera assigned. Please correct and restart.");
        setEnabled(false);
        return;
    }
    lastStationaryPosition = lastTargetPosition_ = Body().position();
    // With startDistance at 0, the scene's own camera placement sets the distance and height angle
    // to keep.
    optimalDistance = targetDistance = glm::distance(Eye().position(), Body().position());
    KeepElevation();
    // Set only once both references are known. OnEnable tests it, so an enable that comes before
    // Start does not frame the camera.
    started_ = true;
    if (startDistance > 0.0f) FrameBehind();
}

void ThirdPersonCamera::OnEnable() {
    if (started_ && target && camera && startDistance > 0.0f) FrameBehind();
}

void ThirdPersonCamera::FrameBehind() {
    if (!target || !camera) return;
    const Vec3 pivot = Body().position();
    Vec3 back = -Body().forward();
    back.y = 0.0f;
    // An avatar facing straight up or down has no flat heading to normalise, so a fixed direction
    // stands in.
    back = glm::length(back) > 1e-4f ? glm::normalize(back) : Vec3(0.0f, 0.0f, -1.0f);
    Eye().setPosition(pivot + back * startDistance + Vec3(0.0f, startHeight, 0.0f));
    Eye().LookAt(pivot);
    // Height counts towards the distance: 3 behind and 2 up gives about 3.61, not 3.
    optimalDistance = targetDistance = glm::distance(Eye().position(), pivot);
    // Both marks move along, so LateUpdate sees neither a jump nor a walk left over from the old
    // place.
    lastStationaryPosition = lastTargetPosition_ = pivot;
    KeepElevation();
}

void ThirdPersonCamera::KeepElevation() {
    const Vec3 offset = Eye().position() - Body().position();
    const float flat = glm::length(Vec2{offset.x, offset.z});
    // For a camera 4 away on the flat and 2 up this is atan2(2, 4), about 0.46 radians or 26.6
    // degrees.
    elevation_ = std::atan2(offset.y, std::max(flat, 1e-4f));
}

bool ThirdPersonCamera::StickLooking() const {
    const Vec2 look = OnFootInput::LookStick(world().engine());
    return glm::length(look) > 0.0f;
}

Transform& ThirdPersonCamera::Eye() const { return camera->transform(); }
Transform& ThirdPersonCamera::Body() const { return target->transform(); }

Vec3 ThirdPersonCamera::TargetHalfExtents() const {
    const Vec3 scale = Body().lossyScale();
    if (auto* c = dynamic_cast<const CapsuleCollider*>(target.get()))
        return Vec3{c->radius, c->height * 0.5f, c->radius} * scale;
    if (auto* s = dynamic_cast<const SphereCollider*>(target.get())) return Vec3{s->radius} * scale;
    if (auto* b = dynamic_cast<const BoxCollider*>(target.get())) return b->size * 0.5f * scale;
    return Vec3{0.5f} * scale;
}

float ThirdPersonCamera::ViewRadius() const {
    if (!target || !camera) return 0.0f;
    const Vec3 half = TargetHalfExtents();
    // The full width of the wider horizontal side: a capsule of radius 0.3 at scale 1 gives 0.6.
    // It caps the value taken from the view.
    const float fromBounds = 2.0f * std::max(half.x, half.z);
    // The sines take the degree values as they stand, as the camera always has.
    const float fov = camera->fieldOfView;
    const float fromView = optimalDistance / std::sin(90.0f - fov / 2.0f) * std::sin(fov / 2.0f);
    return std::min(fromBounds, fromView);
}

Vec3 ThirdPersonCamera::SnappedCameraForward() const {
    const Vec3 forward = Eye().forward();
    // Scaling the new heading to the old flat length keeps the pitch: forward (0.6, -0.8, 0) with
    // an avatar facing +z becomes (0, -0.8, 0.6).
    const float flatLength = glm::length(Vec2{forward.x, forward.z});
    Vec3 heading = Body().forward();
    heading.y = 0.0f;
    if (glm::length(heading) > 1e-6f) heading = glm::normalize(heading) * flatLength;
    return {heading.x, forward.y, heading.z};
}

void ThirdPersonCamera::Update() {
    const OnFootAxes axes = OnFootInput::Read(JoyStick.get(), TouchPad.get());
    VerticalMovement = axes.VerticalMovement;
    HorizontalMovement = axes.HorizontalMovement;
    VerticalTouchPadMovement = axes.VerticalTouchPadMovement;
    HorizontalTouchPadMovement = axes.HorizontalTouchPadMovement;
    // The right stick looks as the pad does; the pad's crossed names hold.
    if (const Vec2 look = OnFootInput::LookStick(world().engine()); glm::length(look) > 0.0f) {
        // Replaces the pad's value instead of adding to it. Full deflection gives 2, which at the
        // default rotationUpdateSpeed is 120 degrees per second.
        VerticalTouchPadMovement = look.x * kStickLookScale;
        HorizontalTouchPadMovement = look.y * kStickLookScale;
    }
}

void ThirdPersonCamera::FixedUpdate() {
    if (!target || !camera) return;
    const Vec3 down = -Body().up();
    // The ray starts below the eye, so with the defaults it looks for ground 0.7 to 1.2 from the
    // camera along the avatar's down axis. FreeUpdate uses the answer to choose between orbiting
    // and tilting in place.
    grounded = Physics::Raycast(Eye().position() + down * groundedCheckOffset, down, groundedDistance,
                                static_cast<std::uint32_t>(groundLayers))
                   .has_value();

    const Vec3 from = Body().position();
    const Vec3 eye = Eye().position();
    // Counted before the test, so after a sweep the next three steps may reuse its answer and the
    // fourth sweeps again. The counter starts at kRecastSteps, which makes the first step sweep.
    ++stepsSinceSweep_;
    if (SweepStillHolds(from, eye)) return;
    stepsSinceSweep_ = 0;
    sweptFrom_ = from;
    sweptEye_ = eye;
    sweptOptimalDistance_ = optimalDistance;
    KeepClear(from, eye);
}

bool ThirdPersonCamera::SweepStillHolds(const Vec3& from, const Vec3& eye) const {
    // Distances are taken from the last sweep's positions, not the last step's, so a slow drift
    // adds up and brings on a new sweep.
    return stepsSinceSweep_ < kRecastSteps && optimalDistance == sweptOptimalDistance_ &&
           glm::distance(from, sweptFrom_) < kStillDistance && glm::distance(eye, sweptEye_) < kStillDistance;
}

void ThirdPersonCamera::KeepClear(const Vec3& from, const Vec3& eye) {
    const Vec3 toCamera = eye - from;
    const float radius = ViewRadius();
    targetDistance = optimalDistance;
    // A degenerate sweep (camera on the avatar, no radius) has nothing to keep clear.
    if (glm::length(toCamera) < 1e-4f || !(radius > 0.0f) || !(optimalDistance > 0.0f)) return;
    const Vec3 direction = glm::normalize(toCamera);
    const auto mask = static_cast<std::uint32_t>(obstacleLayers);
    // Runs the full optimalDistance rather than to the camera's present place, so a camera already
    // pulled in learns how far it may go back out.
    auto hit = Physics::SphereCast(from, radius, direction, optimalDistance, mask);
    if (hit && IsOwnShape(*hit)) {
        // The sweep starts inside the avatar and may report it: sweep again
        // from just clear of its own shape.
        const Vec3 half = TargetHalfExtents();
        // A half width of 0.3 and a radius of 0.6 skip 0.9, leaving 4.1 of an optimalDistance of
        // 5. If nothing is left, the full distance stands.
        const float skip = std::max(half.x, half.z) + radius;
        hit = skip < optimalDistance ? Physics::SphereCast(from + direction * skip, radius, direction, optimalDistance - skip, mask)
                                     : std::nullopt;
    }
    // Measured from the avatar in both cases, so a hit of the second sweep needs no skip added.
    if (hit) targetDistance = std::min(glm::distance(from, hit->point), optimalDistance);
}

bool ThirdPersonCamera::IsOwnShape(const PhysicsHit& hit) const {
    const Rigidbody* own = target->attachedRigidbody();
    // Other colliders on the avatar's rigid body count as its own shape too.
    return hit.collider == target.get() || (own && hit.rigidbody == own);
}

bool ThirdPersonCamera::FreeLookActive() const {
    Engine& engine = world().engine();
    const bool pointerHeld = OnFootInput::ButtonHeld(engine, kPrimaryPointerButton) ||
                             OnFootInput::ButtonHeld(engine, kSecondaryPointerButton);
    const bool stickTouched = JoyStick && JoyStick->isTouched();
    // A touched movement stick rules out pointer look, so walking does not turn the camera. The
    // gamepad's stick passes by both that test and the lock.
    return (pointerHeld && OnFootInput::LookAllowed(requireLock, controlLock) && !stickTouched) || StickLooking();
}

void ThirdPersonCamera::LateUpdate() {
    if (!target || !camera) return;
    // Put somewhere else (a new level): start again from behind.
    if (startDistance > 0.0f && glm::distance(Body().position(), lastTargetPosition_) > kTeleportDistance) FrameBehind();
    // Updated after the teleport test, which needs the previous frame's position.
    lastTargetPosition_ = Body().position();
    const float dt = world().engine().clock().deltaTime();
    const bool freeLook = FreeLookActive();
    if (freeLook) {
        FreeUpdate(dt);
        // Free look keeps resetting this mark, so on release the camera stays where the player
        // left it until the avatar has moved more than movementThreshold.
        lastStationaryPosition = Body().position();
        // Without this, DistanceUpdate would pull the camera back to the height angle it had
        // before the look.
        KeepElevation();
    } else {
        const Vec3 moved = Body().position() - lastStationaryPosition;
        if (glm::length(Vec2{moved.x, moved.z}) > movementThreshold) FollowUpdate(dt);
    }
    DistanceUpdate(dt);
    // Following, it keeps the avatar where it framed it; in free look the player aims.
    if (!freeLook) Eye().LookAt(Body().position());
}

void ThirdPersonCamera::FollowUpdate(float dt) {
    Vec3 flat = Body().position() - Eye().position();
    flat.y = 0.0f;
    const float angle = AngleBetween(flat, Body().forward());
    // Once aligned, the mark catches up and following rests until the avatar moves on. A camera
    // straight above ends here as well, since AngleBetween gives 0 for it.
    if (angle < rotationThreshold) lastStationaryPosition = Body().position();
    // Proportional to the angle left: 30 degrees at speed 10 in a 0.02 s frame turns 6 degrees,
    // then less each time, so the swing eases out.
    float amount = angle * followUpdateSpeed * dt;
    if (AngleBetween(flat, Body().right()) < AngleBetween(flat, -Body().right())) amount = -amount;
    Eye().RotateAround(Body().position(), kUp, amount);
}

void ThirdPersonCamera::FreeUpdate(float dt) {
    Transform& eye = Eye();
    const Vec3 pivot = Body().position();
    const bool stickTouched = JoyStick && JoyStick->isTouched();
    if (OnFootInput::ButtonHeld(world().engine(), kSecondaryPointerButton) && !stickTouched) {
        // With this button held the pad can turn the avatar in ThirdPersonController, so the
        // camera swings in behind it instead of orbiting by the same input.
        FollowUpdate(dt);
    } else {
        eye.RotateAround(pivot, kUp, VerticalTouchPadMovement * rotationUpdateSpeed * dt);
    }

    const float pitch = -(HorizontalTouchPadMovement * lookUpSpeed * dt);
    // Both angles are taken before the pitch is applied, and the limit below still goes by them.
    const float aDown = AngleBetween(eye.forward(), -Body().up());
    const float aUp = AngleBetween(eye.forward(), Body().up());
    if (!grounded || aDown <= aUp) {
        eye.RotateAround(pivot, eye.right(), pitch);
        eye.LookAt(pivot);
        // With the heading snapped to the avatar's, an upright avatar leaves only the pitch to
        // compare. Looking down at 85 degrees against a limit of 80 turns the camera back by -5.
        const float fwd = AngleBetween(Body().forward(), SnappedCameraForward());
        if (fwd > maxForwardAngle) {
            eye.RotateAround(pivot, eye.right(), aDown > aUp ? fwd - maxForwardAngle : maxForwardAngle - fwd);
        }
    } else {
        // On the ground and looking more up than down, only the view tilts; the camera's position
        // stays, so the look does not carry it into the ground.
        eye.RotateAround(eye.position(), eye.right(), pitch);
    }
}

void ThirdPersonCamera::DistanceUpdate(float dt) {
    Transform& eye = Eye();
    const Vec3 pivot = Body().position();
    const Vec3 offset = eye.position() - pivot;
    if (glm::length(offset) < 1e-6f) return;
    // The same height angle over the avatar as it walks away or closer: the
    // camera does not sink behind it towards the ground.
    Vec3 flat{offset.x, 0.0f, offset.z};
    // Straight above the avatar there is no flat direction, so the camera heads for the place
    // behind it.
    flat = glm::length(flat) > 1e-4f ? glm::normalize(flat) : -Body().forward();
    const Vec3 direction = flat * std::cos(elevation_) + kUp * std::sin(elevation_);
    // With a kept angle of 26.6 degrees, a targetDistance of 2 lands about 1.79 out and 0.89 up.
    const Vec3 desired = pivot + direction * targetDistance;
    // Speed 10 closes a fifth of the gap in a 0.02 s frame; the clamp stops a long frame from
    // overshooting.
    eye.setPosition(glm::mix(eye.position(), desired, std::clamp(dt * distanceUpdateSpeed, 0.0f, 1.0f)));
}

}  // namespace busline
