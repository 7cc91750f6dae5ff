#include "hud/InputAxes.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "core/Engine.h"

namespace busline {

InputAxes& InputAxes::Of(Engine& engine) {
    if (auto* existing = engine.system<InputAxes>()) return *existing;
    return engine.AddSystem(std::make_unique<InputAxes>());
}

void InputAxes::SetAxis(std::string_view axis, float value, InputSource source) {
    auto it = axes_.find(axis);
    if (it == axes_.end()) it = axes_.emplace(std::string(axis), std::array<float, 3>{}).first;
    it->second[static_cast<std::size_t>(source)] = std::isfinite(value) ? std::clamp(value, -1.0f, 1.0f) : 0.0f;
}

float InputAxes::GetAxis(std::string_view axis) const {
    auto it = axes_.find(axis);
    if (it == axes_.end()) return 0.0f;
    float strongest = 0.0f;
    for (float v : it->second) {
        if (std::abs(v) > std::abs(strongest)) strongest = v;
    }
    return strongest;
}

void InputAxes::SetButton(std::string_view button, bool held) {
    auto it = buttons_.find(button);
    if (it == buttons_.end()) it = buttons_.emplace(std::string(button), Button{}).first;
    Button& b = it->second;
    if (held && !b.held) b.pressed = true;
    if (!held && b.held) b.released = true;
    b.held = held;
}

bool InputAxes::GetButton(std::string_view button) const {
    auto it = buttons_.find(button);
    return it != buttons_.end() && it->second.held;
}

bool InputAxes::GetButtonDown(std::string_view button) const {
    auto it = buttons_.find(button);
    return it != buttons_.end() && it->second.pressed;
}

bool InputAxes::GetButtonUp(std::string_view button) const {
    auto it = buttons_.find(button);
    return it != buttons_.end() && it->second.released;
}

void InputAxes::Clear() {
    axes_.clear();
    for (auto& [name, b] : buttons_) {
        if (b.held) b.released = true;
        b.held = b.pressed = false;
    }
}

void InputAxes::SetKeys(std::string_view action, std::vector<std::string> keys) { keys_[std::string(action)] = std::move(keys); }

const std::vector<std::string>& InputAxes::KeysFor(std::string_view action) const {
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

void InputAxes::LateFrame(float) {
    for (auto& [name, b] : buttons_) b.pressed = b.released = false;
}

}  // namespace busline
