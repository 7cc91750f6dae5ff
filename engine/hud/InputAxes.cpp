/*
 * Stores the state of the virtual axes and buttons between the code that writes input and the code
 * that reads it. Setters and getters first check the name against the two tables, then look it up
 * in maps that gain an entry on first write. Axis values and held buttons last until they are
 * changed, while button edges, deltas and the pressed key last until LateFrame wipes them, so
 * readers must run before it. Save and Restore copy that state, leaving out the key and pad
 * labels.
 */
#include "hud/InputAxes.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "core/Engine.h"
#include "core/Log.h"

namespace busline {
namespace {
// Who writes each name: the keyboard and d-pad through the bindings'
// actions, the sticks, triggers and accelerometer, the mouse, the autopilot.
constexpr std::string_view kAxes[] = {
    "Horizontal",         // Right - Left, left stick x (autopilot: steering)
    "Vertical",           // Up - Down, left stick y (autopilot: throttle)
    "Throttle",           // right trigger
    "BrakeAxis",          // left trigger
    "Tilt",               // accelerometer, else the left stick's x
    "Look X",             // right stick
    "Look Y",
    "Sidestep",           // SidestepRight - SidestepLeft
    "Mouse X",            // pointer motion, summed per frame
    "Mouse Y",
    "Mouse ScrollWheel",  // wheel notches, summed per frame
};
// The bindings' actions, and the mouse buttons.
constexpr std::string_view kButtons[] = {
    "Left", "Right", "Up", "Down", "Brake", "Door", "Headlights", "IndicatorLeft", "IndicatorRight", "Engine", "Camera",
    "Reset", "Pause", "Back", "Submit", "Jump", "SidestepLeft", "SidestepRight", "Screenshot", "Fullscreen", "Horn", "SkipTutorial", "DismissWarning",
    "Mouse0",  // primary pointer button
    "Mouse1",  // secondary
};

bool Lists(std::span<const std::string_view> names, std::string_view name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}
}  // namespace

// Reuses the engine's existing system, so every caller shares one state; a new one gets the
// engine's log for its errors.
InputAxes& InputAxes::Of(Engine& engine) {
    if (auto* existing = engine.system<InputAxes>()) return *existing;
    return engine.AddSystem(std::make_unique<InputAxes>(&engine.log()));
}

std::span<const std::string_view> InputAxes::DeclaredAxes() { return kAxes; }
std::span<const std::string_view> InputAxes::DeclaredButtons() { return kButtons; }
bool InputAxes::IsDeclaredAxis(std::string_view name) { return Lists(kAxes, name); }
bool InputAxes::IsDeclaredButton(std::string_view name) { return Lists(kButtons, name); }

void InputAxes::Undeclared(std::string_view kind, std::string_view name) const {
    // emplace reports whether the name was new, which limits the error to one per name, even if it
    // is misused both as axis and as button. reported_ is mutable because const getters end up
    // here too.
    if (!reported_.emplace(name).second || !log_) return;
    log_->Error("InputAxes: \"" + std::string(name) + "\" is not a declared input " + std::string(kind) + " (engine/hud/InputAxes.cpp)");
}

bool InputAxes::CheckAxis(std::string_view name) const {
    if (IsDeclaredAxis(name)) return true;
    Undeclared("axis", name);
    return false;
}

bool InputAxes::CheckButton(std::string_view name) const {
    if (IsDeclaredButton(name)) return true;
    Undeclared("button", name);
    return false;
}

void InputAxes::AddDelta(std::string_view axis, float amount) {
    // A NaN let into the sum would stay there for the rest of the frame, so non-finite amounts are
    // dropped.
    if (!CheckAxis(axis) || !std::isfinite(amount)) return;
    auto it = deltas_.find(axis);
    if (it == deltas_.end()) it = deltas_.emplace(std::string(axis), 0.0f).first;
    it->second += amount;
}

void InputAxes::SetAxis(std::string_view axis, float value, InputSource source) {
    if (!CheckAxis(axis)) return;
    auto it = axes_.find(axis);
    if (it == axes_.end()) it = axes_.emplace(std::string(axis), std::array<float, 3>{}).first;
    // The source picks the slot in the array. Finiteness is tested first because clamp would let
    // NaN through; infinities also become 0, not full deflection.
    it->second[static_cast<std::size_t>(source)] = std::isfinite(value) ? std::clamp(value, -1.0f, 1.0f) : 0.0f;
}

// With the keyboard at -1 and the gamepad at 0.3 the result is -1; a delta of 2.5 then makes it
// 1.5, so the result can leave -1..1. On equal magnitudes the earlier source stays: keyboard 1
// against gamepad -1 reads 1.
float InputAxes::GetAxis(std::string_view axis) const {
    if (!CheckAxis(axis)) return 0.0f;
    float strongest = 0.0f;
    if (auto it = axes_.find(axis); it != axes_.end()) {
        for (float v : it->second) {
            if (std::abs(v) > std::abs(strongest)) strongest = v;
        }
    }
    if (auto delta = deltas_.find(axis); delta != deltas_.end()) strongest += delta->second;
    return strongest;
}

// Edges come from comparing with the previous held state, so repeating the same value raises none.
// A press and release within one frame leaves both edges set and held false, so a quick tap is not
// lost.
void InputAxes::SetButton(std::string_view button, bool held) {
    if (!CheckButton(button)) return;
    auto it = buttons_.find(button);
    if (it == buttons_.end()) it = buttons_.emplace(std::string(button), Button{}).first;
    Button& b = it->second;
    if (held && !b.held) b.pressed = true;
    if (!held && b.held) b.released = true;
    b.held = held;
}

// A declared button that was never set has no entry and reads as not held; reading does not add
// one.
bool InputAxes::GetButton(std::string_view button) const {
    if (!CheckButton(button)) return false;
    auto it = buttons_.find(button);
    return it != buttons_.end() && it->second.held;
}

bool InputAxes::GetButtonDown(std::string_view button) const {
    if (!CheckButton(button)) return false;
    auto it = buttons_.find(button);
    return it != buttons_.end() && it->second.pressed;
}

bool InputAxes::GetButtonUp(std::string_view button) const {
    if (!CheckButton(button)) return false;
    auto it = buttons_.find(button);
    return it != buttons_.end() && it->second.released;
}

// A held button gets its released edge, so code waiting for the release still sees it, while
// pending presses are dropped. Bindings' labels, the last source and the pressed key stay.
void InputAxes::Clear() {
    axes_.clear();
    deltas_.clear();
    for (auto& [name, b] : buttons_) {
        if (b.held) b.released = true;
        b.held = b.pressed = false;
    }
}

// Names at rest are skipped, so a button that was never touched and one long since let go give
// equal states.
InputAxes::State InputAxes::Save() const {
    State state;
    for (const auto& [name, values] : axes_) {
        if (values != std::array<float, 3>{}) state.axes.emplace(name, values);
    }
    for (const auto& [name, b] : buttons_) {
        if (b.held || b.pressed || b.released) state.buttons.emplace(name, b);
    }
    for (const auto& [name, amount] : deltas_) {
        if (amount != 0.0f) state.deltas.emplace(name, amount);
    }
    state.lastSource = lastSource_;
    state.keyPressed = keyPressed_;
    return state;
}

// Writes values and edges directly instead of through SetAxis and SetButton, which would derive
// new edges from the old held state. Names that are not declared are reported and skipped.
void InputAxes::Restore(const State& state) {
    axes_.clear();
    deltas_.clear();
    // Buttons are reset without a released edge, unlike in Clear, so only the saved edges show.
    for (auto& [name, b] : buttons_) b = {};
    for (const auto& [name, values] : state.axes) {
        if (CheckAxis(name)) axes_[name] = values;
    }
    for (const auto& [name, b] : state.buttons) {
        if (CheckButton(name)) buttons_[name] = b;
    }
    for (const auto& [name, amount] : state.deltas) {
        if (CheckAxis(name)) deltas_[name] = amount;
    }
    lastSource_ = state.lastSource;
    keyPressed_ = state.keyPressed;
}

// Replaces the action's whole list; the action is not checked against the declared names.
void InputAxes::SetKeys(std::string_view action, std::vector<std::string> keys) { keys_[std::string(action)] = std::move(keys); }

const std::vector<std::string>& InputAxes::KeysFor(std::string_view action) const {
    // A static empty list gives unknown actions something to refer to that outlives the call.
    static const std::vector<std::string> kNone;
    auto it = keys_.find(action);
    return it == keys_.end() ? kNone : it->second;
}

void InputAxes::SetPadButtons(std::string_view action, std::vector<std::string> buttons) {
    padButtons_[std::string(action)] = std::move(buttons);
}

const std::vector<std::string>& InputAxes::PadButtonsFor(std::string_view action) const {
    static const std::vector<std::string> kNone;
    auto it = padButtons_.find(action);
    return it == padButtons_.end() ? kNone : it->second;
}

// Ends the one-frame values; without it a single press would read as down on every later frame.
// Held flags and set axes carry over.
void InputAxes::LateFrame(float) {
    for (auto& [name, b] : buttons_) b.pressed = b.released = false;
    deltas_.clear();
    keyPressed_.clear();
}

}  // namespace busline
