#pragma once
#include <cstdint>
#include <filesystem>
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

    // The player's own file ("Bindings.json" in the data folder, the same
    // shape as the shipped one) over `bindings`: it changes the keys and pad
    // buttons of the actions it names. False, with `error` naming the file and
    // entry, for a file that cannot be read or holds anything else; `bindings`
    // is then left as it was.
    static bool LoadPlayerFile(const std::filesystem::path& file, KeyBindings& bindings, std::string& error);
    // The whole table as the player's file: written aside, then renamed over it.
    bool SavePlayerFile(const std::filesystem::path& file, std::string& error) const;
    static constexpr const char* kPlayerFileName = "Bindings.json";
    static constexpr std::uintmax_t kMaxPlayerFileBytes = 64 * 1024;
    static constexpr std::size_t kMaxNamesPerAction = 8;
    static constexpr std::size_t kMaxNameLength = 32;

    // What a rebinding did: `changed` false when it was refused (or changed
    // nothing), `message` says it in a line; `moved` are the actions that
    // gave up the key and now use `oldKey`.
    struct RebindResult {
        bool changed = false;
        std::string message;
        std::vector<std::string> moved;
        std::string oldKey;
    };
    // Puts `key` first among `action`'s keys (its other keys stay). Escape
    // and Enter stay with the menus and are refused. A key another action
    // of `editable` holds is swapped: that action takes `action`'s old first
    // key instead (refused when there is none to give).
    RebindResult Rebind(std::string_view action, std::string_view key, const std::vector<std::string>& editable);
    static bool IsMenuKey(std::string_view key);

    // Names compare without case.
    std::vector<std::string> ActionsForKey(std::string_view key) const;
    std::vector<std::string> ActionsForGamepad(std::string_view button) const;
    const KeyBinding* Find(std::string_view action) const;

    static void Describe(RecordBuilder<KeyBindings>& r) { r.Field("bindings", &KeyBindings::bindings); }
};

}  // namespace busline
