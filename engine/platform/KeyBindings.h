#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "core/TypeRegistry.h"

namespace busline {

class AssetDatabase;

// One action ("Brake", "Door", ...) and the keys and gamepad buttons that
// hold it. Key names are SDL's ("Left", "A", "Space", "F11", ","); gamepad
// names are SDL's controller names ("a", "leftshoulder", "dpup",
// "righttrigger").
struct KeyBinding {
    std::string action;
    std::vector<std::string> keys;
    std::vector<std::string> gamepad;

    static void Describe(RecordBuilder<KeyBinding>& r) {
        r.Field("action", &KeyBinding::action).Field("keys", &KeyBinding::keys).Field("gamepad", &KeyBinding::gamepad);
    }
};

// The action table the window maps input through.
struct KeyBindings {
    std::vector<KeyBinding> bindings;

    // Arrows/WASD move, Space brakes, E door, H headlights, "," / "." the
    // left/right indicators (E is the door), Q hazards, C camera, R reset,
    // Escape back, F screenshot, F11 fullscreen.
    static KeyBindings Defaults();
    // settings/<name>.json ({"bindings": [{"action", "keys", "gamepad"}]})
    // replaces the defaults of the actions it names and keeps the others.
    // Throws LoadError naming the file and entry for a binding without an action.
    static KeyBindings Load(AssetDatabase& assets, const std::string& name = "Bindings");

    // Names compare without case.
    std::vector<std::string> ActionsForKey(std::string_view key) const;
    std::vector<std::string> ActionsForGamepad(std::string_view button) const;
    const KeyBinding* Find(std::string_view action) const;

    static void Describe(RecordBuilder<KeyBindings>& r) { r.Field("bindings", &KeyBindings::bindings); }
};

}  // namespace busline
