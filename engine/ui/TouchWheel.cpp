/*
 * Turns a pointer's movement round the wheel's centre into a clamped steering angle. The grip
 * remembers the pointer and its last angle, so each drag adds a difference and the wheel does not
 * jump to the finger. Drags, the spring back in Update and OnDisable all go through TurnTo, which
 * rotates the rim and publishes the value.
 */
#include "ui/TouchWheel.h"

#include <algorithm>
#include <cmath>

#include "core/Engine.h"
#include "core/GameObject.h"
#include "ui/RectTransform.h"

namespace busline {
namespace {
// Into -180..180, so a drag across the wheel's left edge is a small step.
float Shortest(float degrees) { return std::remainder(degrees, 360.0f); }
}  // namespace

std::optional<float> TouchWheel::PointerDegrees(const PointerEvent& e) const {
    const Rect rect = RectTransform::ScreenRectOf(gameObject(), e.screenSize);
    const Vec2 offset = e.position - rect.center();
    const float reach = 0.5f * std::min(rect.width(), rect.height());
    // Also covers an empty rectangle, where reach is zero and no direction can be trusted.
    if (reach <= 0.0f || glm::length(offset) < reach * deadCentre) return std::nullopt;
    return glm::degrees(std::atan2(offset.y, offset.x));  // counter-clockwise, as on a clock face seen normally
}

void TouchWheel::OnPointerDown(const PointerEvent& e) {
    if (grip_) return;  // a second finger does not take the wheel
    grip_ = Grip{e.pointerId, PointerDegrees(e)};
}

void TouchWheel::OnDrag(const PointerEvent& e) {
    if (!grip_ || grip_->pointerId != e.pointerId) return;
    const std::optional<float> now = PointerDegrees(e);
    // Pointer angles grow counter-clockwise and angle_ clockwise, hence the minus. From 179 to
    // -179 the raw difference is -358, which becomes 2, so the wheel turns 2 degrees left.
    if (now && grip_->lastDegrees) TurnTo(angle_ - Shortest(*now - *grip_->lastDegrees));
    // Inside the dead centre this stores nothing, so the first sample after leaving it only sets a
    // new start and the wheel does not jump.
    grip_->lastDegrees = now;
}

void TouchWheel::OnPointerUp(const PointerEvent& e) {
    if (grip_ && grip_->pointerId == e.pointerId) grip_.reset();
}

void TouchWheel::Update() {
    if (!grip_ && angle_ != 0.0f) {
        const float step = returnDegreesPerSecond * world().engine().clock().deltaTime();
        // Stops at zero without overshooting: with a step of 8, an angle of 5 goes to 0 and not to
        // -3.
        TurnTo(angle_ > 0.0f ? std::max(0.0f, angle_ - step) : std::min(0.0f, angle_ + step));
    }
}

void TouchWheel::OnDisable() {
    grip_.reset();
    // Publishes 0 as well, so listeners do not keep steering by the last value.
    TurnTo(0.0f);
}

void TouchWheel::TurnTo(float degrees) {
    // Movement past the stop is dropped, so turning back takes effect at once.
    angle_ = std::clamp(degrees, -maxDegrees, maxDegrees);
    Transform& turned = rim ? *rim : transform();
    // The screen's z turns counter-clockwise; the wheel turns right clockwise.
    turned.setLocalEulerAngles({0.0f, 0.0f, -angle_});
    Publish();
}

void TouchWheel::Publish() {
    const float v = value();
    if (v == published_) return;
    // Stored before the bindings run, so a nested call with the same value ends at the check
    // above.
    published_ = v;
    InvokeBindings(onValueChanged, v, *this, "onValueChanged");
}

void TouchWheel::Describe(TypeBuilder<TouchWheel>& t) {
    t.Field("maxDegrees", &TouchWheel::maxDegrees)
        .Field("returnDegreesPerSecond", &TouchWheel::returnDegreesPerSecond)
        .Field("deadCentre", &TouchWheel::deadCentre)
        .Field("rim", &TouchWheel::rim)
        .Field("onValueChanged", &TouchWheel::onValueChanged);
}

}  // namespace busline
