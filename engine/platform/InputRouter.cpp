/*
 * Keeps the sets of keys and buttons now down and derives from them which actions are held, using
 * the bindings table. Key and button events update those sets first and then call Refresh, which
 * reports just the actions whose state changed and recomputes the digital axes. Sticks, triggers,
 * tilt and the wheel bypass the sets and write their axes directly. Mouse and touch events go on
 * to the UI's EventSystem, the mouse moving its own axes and button on the way. FocusLost empties
 * the held state in one go.
 */
#include "platform/InputRouter.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "core/Engine.h"
#include "hud/InputAxes.h"
#include "ui/EventSystem.h"

namespace busline {
namespace {
// The held sets store lower-case names, so "Space" and "space" are one entry. The unsigned char
// parameter matters: tolower is undefined for negative char values.
std::string Lower(std::string_view s) {
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

// `held` must already be lower case; only `names`, which come from the table in its own spelling,
// are folded here.
bool Contains(const std::set<std::string>& held, const std::vector<std::string>& names) {
    return std::any_of(names.begin(), names.end(), [&](const std::string& n) { return held.count(Lower(n)) > 0; });
}

// Values past the threshold are not rescaled: 0.14 gives 0 and 0.15 gives 0.15, so the output
// steps straight from rest to the threshold.
float DeadZone(float v) { return std::abs(v) < InputRouter::kStickDeadZone ? 0.0f : v; }
}  // namespace

InputRouter::InputRouter(KeyBindings bindings) : bindings_(std::move(bindings)) {}

void InputRouter::Handle(Engine& engine, const InputEvent& e) {
    using Kind = InputEvent::Kind;
    switch (e.kind) {
        case Kind::Key: Key(engine, e.name, e.down); break;
        case Kind::GamepadButton: GamepadButton(engine, e.name, e.down); break;
        case Kind::GamepadStick: GamepadStick(engine, {e.value.x, e.value.y}); break;
        case Kind::GamepadLookStick: GamepadLookStick(engine, {e.value.x, e.value.y}); break;
        // The trigger and the wheel carry a single number, in value.x.
        case Kind::GamepadTrigger: GamepadTrigger(engine, e.right, e.value.x); break;
        case Kind::Accelerometer: Accelerometer(engine, e.value); break;
        case Kind::MouseButton: MouseButton(engine, e.id, e.down); break;
        case Kind::MouseWheel: MouseWheel(engine, e.value.x); break;
        case Kind::Pointer: Pointer(engine, e.phase, {e.value.x, e.value.y}, e.id, e.screenSize); break;
        case Kind::FocusLost: FocusLost(engine); break;
    }
}

void InputRouter::SetBindings(Engine& engine, KeyBindings bindings) {
    bindings_ = std::move(bindings);
    // Keys held across the change now hold what the new table says.
    std::vector<std::string> actions(heldActions_.begin(), heldActions_.end());
    // Both lists are needed. An action held before but gone from the new table is no longer found
    // by Held and so gets released, while one newly bound to a key that is already down gets
    // pressed. An action listed twice does no harm, as Refresh sees no change the second time.
    for (const KeyBinding& b : bindings_.bindings) actions.push_back(b.action);
    Refresh(engine, actions);
}

// A repeated down event leaves heldKeys_ as it was, so Refresh reports no second press, though
// NoteKeyPressed is still told of each one. The set must change before Refresh, which reads it
// through Held.
void InputRouter::Key(Engine& engine, std::string_view key, bool down) {
    InputAxes::Of(engine).NoteSource(InputSource::Keyboard);
    if (down) {
        InputAxes::Of(engine).NoteKeyPressed(key);
        heldKeys_.insert(Lower(key));
    } else {
        heldKeys_.erase(Lower(key));
    }
    Refresh(engine, bindings_.ActionsForKey(key));
}

void InputRouter::GamepadButton(Engine& engine, std::string_view button, bool down) {
    InputAxes::Of(engine).NoteSource(InputSource::Gamepad);
    if (down) {
        heldButtons_.insert(Lower(button));
    } else {
        heldButtons_.erase(Lower(button));
    }
    Refresh(engine, bindings_.ActionsForGamepad(button));
}

void InputRouter::GamepadStick(Engine& engine, Vec2 stick) {
    InputAxes& axes = InputAxes::Of(engine);
    // Only a stick outside the dead zone counts as use of the gamepad, so drift at rest does not
    // take the source from the keyboard or mouse. The axes below are written even at zero, which
    // is how they return to rest.
    if (DeadZone(stick.x) != 0.0f || DeadZone(stick.y) != 0.0f) axes.NoteSource(InputSource::Gamepad);
    axes.SetAxis("Horizontal", DeadZone(stick.x), InputSource::Gamepad);
    axes.SetAxis("Vertical", DeadZone(stick.y), InputSource::Gamepad);
    // The accelerometer writes "Tilt" under the same source, so once it has reported, the stick
    // leaves that axis alone rather than overwrite it.
    if (!hasAccelerometer_) axes.SetAxis("Tilt", DeadZone(stick.x), InputSource::Gamepad);
}

void InputRouter::GamepadTrigger(Engine& engine, bool right, float value) {
    // Clamped first, then the dead zone: 1.2 reads as 1 and 0.1 as 0.
    InputAxes::Of(engine).SetAxis(right ? "Throttle" : "BrakeAxis", DeadZone(std::clamp(value, 0.0f, 1.0f)), InputSource::Gamepad);
}

void InputRouter::Accelerometer(Engine& engine, Vec3 a) {
    hasAccelerometer_ = true;
    // Landscape, held like a wheel: gravity moves from -x/+x between the
    // device's long edges as it turns; the roll is the angle in the screen plane.
    const float rollDegrees = glm::degrees(std::atan2(a.x, std::max(std::abs(a.y), 1e-3f)));
    // The floor of 1e-3 keeps atan2's second argument positive, so the roll stays between -90 and
    // 90 degrees. A roll of 2 degrees or less leaves the tilt at 0, 15 degrees gives 0.5, and 45
    // is clamped to 1.
    float tilt = 0.0f;
    if (std::abs(rollDegrees) > kTiltDeadZoneDegrees) tilt = std::clamp(rollDegrees / kFullTiltDegrees, -1.0f, 1.0f);
    InputAxes::Of(engine).SetAxis("Tilt", tilt, InputSource::Gamepad);
}

void InputRouter::GamepadLookStick(Engine& engine, Vec2 stick) {
    InputAxes& axes = InputAxes::Of(engine);
    axes.SetAxis("Look X", DeadZone(stick.x), InputSource::Gamepad);
    axes.SetAxis("Look Y", DeadZone(stick.y), InputSource::Gamepad);
}

void InputRouter::MouseButton(Engine& engine, int button, bool down) {
    if (button == 0 || button == 1) InputAxes::Of(engine).SetButton(button == 0 ? "Mouse0" : "Mouse1", down);
}

void InputRouter::MouseWheel(Engine& engine, float notches) { InputAxes::Of(engine).AddDelta("Mouse ScrollWheel", notches * kWheelPerNotch); }

void InputRouter::Pointer(Engine& engine, PointerPhase phase, Vec2 position, int pointerId, Vec2 screenSize) {
    if (phase == PointerPhase::Down) InputAxes::Of(engine).NoteSource(InputSource::Mouse);
    if (pointerId == -1) {
        if (phase == PointerPhase::Down) MouseButton(engine, 0, true);
        if (phase == PointerPhase::Up) MouseButton(engine, 0, false);
        // The first move after start-up or lost focus has no earlier position to measure from and
        // only records one; otherwise the axes would jump. After that, 25 pixels to the right add
        // 2.5 to "Mouse X".
        if (phase == PointerPhase::Move && hasMousePosition_) {
            const Vec2 moved = (position - lastMousePosition_) * kMouseAxisPerPixel;
            InputAxes::Of(engine).AddDelta("Mouse X", moved.x);
            InputAxes::Of(engine).AddDelta("Mouse Y", moved.y);
        }
        lastMousePosition_ = position;
        hasMousePosition_ = true;
    }
    auto* events = engine.world().FindObjectOfType<EventSystem>();
    // The axes and "Mouse0" are already updated here, so they work in a world with no enabled
    // EventSystem.
    if (!events || !events->enabled()) return;
    // Set before the phase call, so the event is handled with the screen size it was made for.
    events->screenSize = screenSize;
    switch (phase) {
        case PointerPhase::Down: events->PointerDown(position, pointerId); break;
        case PointerPhase::Move: events->PointerMove(position, pointerId); break;
        case PointerPhase::Up: events->PointerUp(position, pointerId); break;
    }
}

void InputRouter::FocusLost(Engine& engine) {
    heldKeys_.clear();
    heldButtons_.clear();
    // Emptied directly, not through Refresh, so no action is released one by one; clearing
    // InputAxes below stands in for that. A key still down when focus returns counts as up until
    // its next down event.
    heldActions_.clear();
    hasMousePosition_ = false;
    InputAxes::Of(engine).Clear();
}

// Hands over the list and leaves an empty one. An action pressed twice between calls appears
// twice, in the order of the presses.
std::vector<std::string> InputRouter::TakePressedActions() { return std::exchange(pressed_, {}); }

// One key or button is enough. With "Left" on both the arrow and A, letting go of A while the
// arrow is down keeps the action held. An action missing from the table is not held.
bool InputRouter::Held(const std::string& action) const {
    const KeyBinding* b = bindings_.Find(action);
    return b && (Contains(heldKeys_, b->keys) || Contains(heldButtons_, b->gamepad));
}

void InputRouter::Refresh(Engine& engine, const std::vector<std::string>& actions) {
    if (actions.empty()) return;
    InputAxes& axes = InputAxes::Of(engine);
    for (const auto& action : actions) {
        const bool held = Held(action);
        const bool was = heldActions_.count(action) > 0;
        // Only changes pass, so pressing a second key of a held action neither adds to pressed_
        // nor sets the button again.
        if (held == was) continue;
        if (held) {
            heldActions_.insert(action);
            pressed_.push_back(action);
        } else {
            heldActions_.erase(action);
        }
        axes.SetButton(action, held);
    }
    UpdateDigitalAxes(engine);
}

// Opposite directions cancel: Left and Right together give 1 - 1 = 0. The lookup in heldActions_
// is case-sensitive, so these names must match the table's spelling of the actions. A d-pad
// direction bound to such an action arrives here too and is written under the keyboard source.
void InputRouter::UpdateDigitalAxes(Engine& engine) {
    auto value = [&](const char* plus, const char* minus) {
        return (heldActions_.count(plus) ? 1.0f : 0.0f) - (heldActions_.count(minus) ? 1.0f : 0.0f);
    };
    InputAxes& axes = InputAxes::Of(engine);
    axes.SetAxis("Horizontal", value("Right", "Left"), InputSource::Keyboard);
    axes.SetAxis("Vertical", value("Up", "Down"), InputSource::Keyboard);
    axes.SetAxis("Sidestep", value("SidestepRight", "SidestepLeft"), InputSource::Keyboard);
}

}  // namespace busline
