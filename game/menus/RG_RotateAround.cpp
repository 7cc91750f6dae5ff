/*
 * Turns pointer events into a camera orbit around a target. The handlers collect movement between
 * frames and raise or lower a drag flag kept per engine; LateUpdate then spends that movement on
 * yaw x and pitch y, or adds the idle spin, and places the camera. Update refreshes the area where
 * a drag may take over. After a release, StartCounting runs on a repeating timer and lowers the
 * flag.
 */
#include "menus/RG_RotateAround.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "bodies/Rigidbody.h"
#include "core/Engine.h"
#include "core/GameObject.h"
#include "core/Transform.h"
#include "frame/EngineLocal.h"
#include "render/Screen.h"

namespace busline {
namespace {
struct TurntableState {
    bool isDrag = false;
    bool isMousePressed = false;
};

// Touches carry ids from 0 up; a negative id is taken as the mouse.
bool IsTouch(const PointerEvent& e) { return e.pointerId >= 0; }
}  // namespace

bool& RG_RotateAround::isDrag(Engine& engine) { return EngineLocal<TurntableState>::Of(engine).isDrag; }

bool& RG_RotateAround::isMousePressed(Engine& engine) { return EngineLocal<TurntableState>::Of(engine).isMousePressed; }

Rect RG_RotateAround::MotionStartingArea(int screenWidth, int screenHeight) {
    const int half = screenWidth / 2;
    // On a 1920 by 1080 screen the area starts at (960, 120) and is 860 wide, so x ends at 1820,
    // 100 pixels short of the right edge.
    return Rect::FromPositionSize({float(half), 120.0f}, {float(half - 100), float(screenHeight - 100)});
}

// With limits -20 and 80, 365 wraps to 5 and stays 5, where clamping alone would give 80. min must
// not exceed max, as std::clamp requires.
float RG_RotateAround::ClampAngle(float angle, float min, float max) {
    if (angle < -360.0f) angle += 360.0f;
    if (angle > 360.0f) angle -= 360.0f;
    return std::clamp(angle, min, max);
}

Quat RG_RotateAround::Orbit(float pitch, float yaw) {
    return glm::angleAxis(glm::radians(yaw), kUp) * glm::angleAxis(glm::radians(pitch), kRight);
}

void RG_RotateAround::Start() {
    isDrag(world().engine()) = false;
    const Vec3 forward = transform().forward();
    x = glm::degrees(std::atan2(forward.x, forward.z));
    // Positive pitch looks down, hence the minus sign. The clamp keeps a rounding error just past
    // 1 from making asin return NaN.
    y = glm::degrees(std::asin(std::clamp(-forward.y, -1.0f, 1.0f)));
    if (auto* body = gameObject().GetComponent<Rigidbody>()) body->SetFreezeRotation(true, true, true);
    rotation = Orbit(y, x);
    if (target) {
        position = rotation * Vec3(0.0f, 0.0f, -distance) + target->position();
        transform().setRotation(rotation);
        transform().setPosition(position);
    }
    // Read back after the orbit, so only the height is replaced; without a target this is the only
    // move made.
    Vec3 p = transform().position();
    transform().setPosition({p.x, kHeight, p.z});
}

void RG_RotateAround::Update() {
    isInMotionStartingArea = MotionStartingArea(Screen::width(), Screen::height());
    // Repeated each frame because OnDrag can raise the flag again in the very call that lowered
    // it.
    if (TwoOrMoreTouches()) isDrag(world().engine()) = false;
}

void RG_RotateAround::TrackTouch(const PointerEvent& e, bool down) {
    if (!IsTouch(e)) return;
    if (down) {
        touches_.insert(e.pointerId);
    } else {
        touches_.erase(e.pointerId);
    }
}

void RG_RotateAround::OnPointerDown(const PointerEvent& e) {
    TrackTouch(e, true);
    if (TwoOrMoreTouches()) isDrag(world().engine()) = false;
    mouseDownPosition = e.position;
    isMousePressed(world().engine()) = true;
}

void RG_RotateAround::OnDrag(const PointerEvent& e) {
    if (TwoOrMoreTouches()) isDrag(world().engine()) = false;
    // Only the first touch turns the camera.
    if (IsTouch(e) && !touches_.empty() && e.pointerId != *touches_.begin()) return;
    // Collected outside the starting area too; once the flag is up, the drag may leave the area
    // and still steer.
    frameMovement_ += e.delta;
    movementByTouch_ = IsTouch(e);
    if (isInMotionStartingArea.Contains(e.position)) {
        // Stops a countdown left from an earlier release, which would otherwise end this new drag.
        CancelInvoke("StartCounting");
        counter = 0.0f;
        isDrag(world().engine()) = true;
    }
}

void RG_RotateAround::OnPointerUp(const PointerEvent& e) {
    // Tested before the finger is removed, so lifting one of two still counts as two.
    if (TwoOrMoreTouches()) isDrag(world().engine()) = false;
    TrackTouch(e, false);
    isMousePressed(world().engine()) = false;
    mouseUpPosition = e.position;
    xMouseMoved = std::abs(mouseUpPosition.x - mouseDownPosition.x);
    yMouseMoved = std::abs(mouseUpPosition.y - mouseDownPosition.y);
    // Both axes must reach the threshold: a release 200 pixels across but 3 up ends the drag at
    // once.
    if (xMouseMoved >= kTapPixels && yMouseMoved >= kTapPixels) {
        InvokeRepeating("StartCounting", kCountingRate, kCountingRate);
    } else {
        isDrag(world().engine()) = false;
    }
}

void RG_RotateAround::StartCounting() {
    counter += world().engine().clock().deltaTime();
    if (counter > kDragEndSeconds) isDrag(world().engine()) = false;
}

void RG_RotateAround::LateUpdate() {
    // Emptied before any return, so movement made while idle or without a target cannot make a
    // later drag jump.
    const Vec2 moved = std::exchange(frameMovement_, Vec2{0.0f, 0.0f});
    if (!target) return;
    const bool dragging = isDrag(world().engine());
    if (dragging) {
        if (movementByTouch_) {
            // With the default xSpeed of 250 a touch turns 2 degrees per pixel, the mouse below
            // 0.5.
            x += moved.x * xSpeed * kTouchFactor;
            y -= moved.y * ySpeed * kTouchFactor;
        } else {
            x += moved.x * kMouseAxisPerPixel * xSpeed * kMouseFactor;
            y -= moved.y * kMouseAxisPerPixel * ySpeed * kMouseFactor;
        }
    } else {
        x += rotationSpeed * world().engine().clock().deltaTime() * xSpeed * kMouseFactor;
    }
    // The limits bind the idle spin as well; it runs on past a full turn only when they span -360
    // to 360.
    y = ClampAngle(y, yMinLimit, yMaxLimit);
    x = ClampAngle(x, xMinLimit, xMaxLimit);
    ApplyOrbit();
    Vec3 p = transform().position();
    p.y = kHeight;
    // Does not add up over frames, since ApplyOrbit computes the position afresh each time.
    if (!dragging) p.z += kIdleShiftZ;
    transform().setPosition(p);
}

// Needs a target; LateUpdate checks for one first. At zero yaw and pitch the camera lands at the
// target plus (-sideShift, 0, -distance).
void RG_RotateAround::ApplyOrbit() {
    rotation = Orbit(y, x);
    position = rotation * Vec3(0.0f, 0.0f, -distance) + target->position() - rotation * Vec3(sideShift, 0.0f, 0.0f);
    transform().setRotation(rotation);
    transform().setPosition(position);
}

void RG_RotateAround::Describe(TypeBuilder<RG_RotateAround>& t) {
    t.Field("target", &RG_RotateAround::target)
        .Field("distance", &RG_RotateAround::distance)
        .Field("xSpeed", &RG_RotateAround::xSpeed)
        .Field("ySpeed", &RG_RotateAround::ySpeed)
        .Field("yMinLimit", &RG_RotateAround::yMinLimit)
        .Field("yMaxLimit", &RG_RotateAround::yMaxLimit)
        .Field("xMinLimit", &RG_RotateAround::xMinLimit)
        .Field("xMaxLimit", &RG_RotateAround::xMaxLimit)
        .Field("rotationSpeed", &RG_RotateAround::rotationSpeed)
        .Field("sideShift", &RG_RotateAround::sideShift)
        .Op("StartCounting", &RG_RotateAround::StartCounting);
}

}  // namespace busline
