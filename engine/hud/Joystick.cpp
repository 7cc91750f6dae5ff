/*
 * Turns pointer positions into a stick direction and a handle offset, and falls back to the
 * virtual axes while untouched. Both paths go through Restrict and then ShapeStick, so axis limits
 * and dead zone apply alike.
 */
#include "hud/Joystick.h"

#include <algorithm>

#include "core/Engine.h"
#include "hud/InputAxes.h"
#include "hud/StickShaping.h"

namespace busline {

void Joystick::Describe(TypeBuilder<Joystick>& t) {
    t.Field("size", &Joystick::size)
        .Field("handleRange", &Joystick::handleRange)
        .Field("deadZone", &Joystick::deadZone)
        .Field("axes", &Joystick::axes)
        .Field("useInputAxes", &Joystick::useInputAxes)
        .Field("horizontalAxis", &Joystick::horizontalAxis)
        .Field("verticalAxis", &Joystick::verticalAxis);
}

Vec2 Joystick::Restrict(Vec2 v) const {
    if (axes == JoystickAxes::HorizontalOnly) v.y = 0.0f;
    if (axes == JoystickAxes::VerticalOnly) v.x = 0.0f;
    return v;
}

void Joystick::OnPointerDown(Vec2 position) {
    touched_ = true;
    OnDrag(position);
}

void Joystick::OnDrag(Vec2 position) {
    if (!touched_) return;
    // The floor keeps a zero size from dividing by zero.
    const Vec2 reach = glm::max(size * 0.5f, Vec2{1e-3f});
    Vec2 raw = Restrict(position / reach);
    // At size 200 the reach is 100, so a pointer at (150, 0) gives 1.5 and is cut to 1.
    // Restricting first keeps a blocked axis from using up that length.
    if (glm::length(raw) > 1.0f) raw = glm::normalize(raw);
    pointer_ = ShapeStick(raw, deadZone);
    handle_ = raw * reach * handleRange;
}

void Joystick::OnPointerUp(Vec2) {
    touched_ = false;
    pointer_ = handle_ = Vec2{0.0f};
}

Vec2 Joystick::Direction() const {
    // A touch wins even when it reads zero.
    if (touched_) return pointer_;
    return useInputAxes ? FromInputAxes() : Vec2{0.0f};
}

Vec2 Joystick::FromInputAxes() const {
    if (!gameObject().world()) return Vec2{0.0f};
    // Only looks the system up, never adds it; without one the stick rests.
    const InputAxes* input = world().engine().system<InputAxes>();
    if (!input) return Vec2{0.0f};
    return ShapeStick(Restrict({input->GetAxis(horizontalAxis), input->GetAxis(verticalAxis)}), deadZone);
}

}  // namespace busline
