#include "platform/KeyBindings.h"

#include <algorithm>
#include <cctype>

#include "core/AssetDatabase.h"
#include "core/LoadContext.h"

namespace busline {
namespace {
bool SameName(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

bool Lists(const std::vector<std::string>& names, std::string_view name) {
    return std::any_of(names.begin(), names.end(), [&](const std::string& n) { return SameName(n, name); });
}
}  // namespace

KeyBindings KeyBindings::Defaults() {
    return {{
        {"Left", {"Left", "A"}, {"dpleft"}},
        {"Right", {"Right", "D"}, {"dpright"}},
        {"Up", {"Up", "W"}, {"dpup"}},
        {"Down", {"Down", "S"}, {"dpdown"}},
        {"Brake", {"Space"}, {"a", "lefttrigger"}},
        {"Door", {"E"}, {"x"}},
        {"Headlights", {"H"}, {"y"}},
        // E opens the door on foot and signals right once seated: only one
        // of the two buttons shows at a time.
        {"IndicatorLeft", {"Q"}, {"leftshoulder"}},
        {"IndicatorRight", {"E"}, {"rightshoulder"}},
        {"Engine", {"I"}, {"guide"}},
        {"Camera", {"C"}, {"rightstick"}},
        {"Reset", {"R"}, {"leftstick"}},
        {"Pause", {"P"}, {"start"}},
        {"Back", {"Escape"}, {"b"}},
        // Presses the focused control of a menu or dialog; Space and pad A
        // also brake, which no dialog minds.
        {"Submit", {"Return", "Keypad Enter", "Space"}, {"a"}},
        // On foot: Space jumps (it brakes only once seated), Z and X step aside.
        {"Jump", {"Space"}, {}},
        {"SidestepLeft", {"Z"}, {}},
        {"SidestepRight", {"X"}, {}},
        {"Screenshot", {"F"}, {}},
        {"Fullscreen", {"F11"}, {}},
    }};
}

KeyBindings KeyBindings::Load(AssetDatabase& assets, const std::string& name) {
    KeyBindings result = Defaults();
    const auto file = assets.LoadSettings<KeyBindings>(name);
    for (std::size_t i = 0; i < file->bindings.size(); ++i) {
        const KeyBinding& b = file->bindings[i];
        if (b.action.empty()) {
            throw LoadError("settings/" + name + ".json: bindings[" + std::to_string(i) + "] has no \"action\"");
        }
        auto it = std::find_if(result.bindings.begin(), result.bindings.end(), [&](const KeyBinding& d) { return SameName(d.action, b.action); });
        if (it != result.bindings.end()) {
            it->keys = b.keys;  // keeps the default's spelling of the action
            it->gamepad = b.gamepad;
        } else {
            result.bindings.push_back(b);
        }
    }
    return result;
}

std::vector<std::string> KeyBindings::ActionsForKey(std::string_view key) const {
    std::vector<std::string> actions;
    for (const auto& b : bindings) {
        if (Lists(b.keys, key)) actions.push_back(b.action);
    }
    return actions;
}

std::vector<std::string> KeyBindings::ActionsForGamepad(std::string_view button) const {
    std::vector<std::string> actions;
    for (const auto& b : bindings) {
        if (Lists(b.gamepad, button)) actions.push_back(b.action);
    }
    return actions;
}

const KeyBinding* KeyBindings::Find(std::string_view action) const {
    for (const auto& b : bindings) {
        if (SameName(b.action, action)) return &b;
    }
    return nullptr;
}

}  // namespace busline
