/*
 * Holds the table from actions to key and gamepad button names, and changes it in layers. Defaults
 * gives the base, Load lays a settings asset over it, and LoadPlayerFile lays a player's file over
 * a table the caller passes in. Rebind edits one action's key in memory, and SavePlayerFile writes
 * the whole table in the form LoadPlayerFile reads. Names are compared without regard to case, and
 * the first key in a list is the main one, the one Rebind replaces.
 */
#include "platform/KeyBindings.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>

#include "core/AssetDatabase.h"
#include "core/LoadContext.h"

namespace busline {
namespace {
// The form of std::equal with both end iterators also compares lengths, so "F1" does not match
// "F11" and neither range is read past its end.
bool SameName(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

bool Lists(const std::vector<std::string>& names, std::string_view name) {
    return std::any_of(names.begin(), names.end(), [&](const std::string& n) { return SameName(n, name); });
}
// The first of each set of repeats stays and the order is kept, so the main key remains in front.
void DropRepeats(std::vector<std::string>& names) {
    std::vector<std::string> kept;
    for (const std::string& n : names)
        if (!Lists(kept, n)) kept.push_back(n);
    names = std::move(kept);
}
}  // namespace

// One key may serve several actions: Space is on Brake, Submit and Jump, and a press reports all
// three. The spelling of Left, Right, Up, Down and the two sidesteps matters, since InputRouter
// looks those up exactly to build its axes.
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
        // The first level's tutorial shows while walking and driving, so it
        // has a key of its own (every pad button already drives).
        {"SkipTutorial", {"T"}, {}},
        // The fuel, wear and rest warnings show while driving: Enter closes
        // them, but not Space, which brakes and would close one unread.
        {"DismissWarning", {"Return", "Keypad Enter"}, {}},
    }};
}

// An entry replaces both lists of a default action outright, so an empty list in it unbinds that
// side. Defaults the file does not name stay as they are, an unknown action is added at the end,
// and of two entries for one action the later wins.
KeyBindings KeyBindings::Load(AssetDatabase& assets, const std::string& name) {
    KeyBindings result = Defaults();
    const auto file = assets.LoadSettings<KeyBindings>(name);
    for (std::size_t i = 0; i < file->bindings.size(); ++i) {
        const KeyBinding& b = file->bindings[i];
        if (b.action.empty()) {
            // The index counts from 0, as in the JSON array: the second entry is bindings[1].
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

// All or nothing: the edits go to a copy that replaces `bindings` only after the last entry has
// passed, so on false the caller's table is unchanged.
bool KeyBindings::LoadPlayerFile(const std::filesystem::path& file, KeyBindings& bindings, std::string& error) {
    const std::string where = file.string();
    std::error_code ec;
    const auto size = std::filesystem::file_size(file, ec);
    if (ec) {
        error = where + ": cannot be read (" + ec.message() + ")";
        return false;
    }
    // Checked before reading, so an oversized file is never loaded into memory.
    if (size > kMaxPlayerFileBytes) {
        error = where + ": " + std::to_string(size) + " bytes, more than a bindings file holds";
        return false;
    }
    std::ifstream in(file, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The false turns exceptions off; a syntax error then gives a discarded value, which the next
    // test catches.
    const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded()) {
        error = where + ": not valid JSON";
        return false;
    }
    if (!doc.is_object() || !doc.contains("bindings") || !doc["bindings"].is_array()) {
        error = where + ": wants {\"bindings\": [...]}";
        return false;
    }
    KeyBindings result = bindings;
    const auto& list = doc["bindings"];
    for (std::size_t i = 0; i < list.size(); ++i) {
        const std::string entry = where + ": bindings[" + std::to_string(i) + "]";
        const auto& b = list[i];
        if (!b.is_object() || !b.contains("action") || !b["action"].is_string()) {
            error = entry + " has no \"action\"";
            return false;
        }
        KeyBinding* target = nullptr;
        for (auto& d : result.bindings) {
            if (SameName(d.action, b["action"].get<std::string>())) target = &d;
        }
        // Unlike Load, a player's file cannot add actions: one unknown name rejects the whole
        // file. `target` points into result.bindings, which holds its size throughout this loop,
        // so the pointer stays good.
        if (!target) {
            error = entry + ": no action \"" + b["action"].get<std::string>() + "\" to bind";
            return false;
        }
        for (const char* field : {"keys", "gamepad"}) {
            // A missing field keeps the current names, while an empty array clears them.
            if (!b.contains(field)) continue;
            const auto& names = b[field];
            // The type tests must come before the conversion below, which would throw on an entry
            // that is not a string.
            if (!names.is_array() || names.size() > kMaxNamesPerAction ||
                !std::all_of(names.begin(), names.end(), [](const nlohmann::json& n) { return n.is_string() && n.get<std::string>().size() <= kMaxNameLength; })) {
                error = entry + ": \"" + field + "\" wants a short list of key names";
                return false;
            }
            (std::string(field) == "keys" ? target->keys : target->gamepad) = names.get<std::vector<std::string>>();
        }
    }
    bindings = std::move(result);
    return true;
}

bool KeyBindings::SavePlayerFile(const std::filesystem::path& file, std::string& error) const {
    nlohmann::json list = nlohmann::json::array();
    // Both lists are written even when empty, so an action the player has unbound stays unbound on
    // loading. Door comes out as action "Door", keys ["E"], gamepad ["x"].
    for (const auto& b : bindings) list.push_back({{"action", b.action}, {"keys", b.keys}, {"gamepad", b.gamepad}});
    const nlohmann::json doc = {{"bindings", list}};
    // Written aside, then renamed over: a crash never leaves half a file.
    const auto temporary = std::filesystem::path(file).concat(".new");
    {
        // The inner block closes the stream before the rename below, so the file is not moved
        // while still open.
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << doc.dump(2) << '\n';
        if (!out) {
            error = temporary.string() + ": cannot be written";
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temporary, file, ec);
    if (ec) {
        error = file.string() + ": cannot be written (" + ec.message() + ")";
        return false;
    }
    return true;
}

// The result follows table order and may hold several actions: with the defaults, "E" gives Door
// and IndicatorRight. An unbound key gives an empty list, on which InputRouter::Refresh returns at
// once.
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

bool KeyBindings::IsMenuKey(std::string_view key) {
    return SameName(key, "Escape") || SameName(key, "Return") || SameName(key, "Keypad Enter");
}

// Swaps keys rather than leaving two editable actions on one. With the defaults, moving Camera
// from C to H while Headlights is editable puts Headlights on C and reports it in `moved`. Every
// refusal returns before the table is touched. Gamepad buttons are not affected.
KeyBindings::RebindResult KeyBindings::Rebind(std::string_view action, std::string_view key, const std::vector<std::string>& editable) {
    auto find = [&](std::string_view name) {
        return std::find_if(bindings.begin(), bindings.end(), [&](const KeyBinding& b) { return SameName(b.action, name); });
    };
    const auto target = find(action);
    if (target == bindings.end() || key.empty()) return {false, "No action \"" + std::string(action) + "\" to bind", {}, {}};
    const std::string name(key);
    if (IsMenuKey(key)) return {false, "Escape and Enter stay with the menus", {}, {}};
    // Only the main key counts as "already on"; asking for one of the action's other keys goes
    // ahead and promotes it.
    if (!target->keys.empty() && SameName(target->keys.front(), key)) return {false, target->action + " is already on " + name, {}, {}};
    const std::string old = target->keys.empty() ? std::string() : target->keys.front();
    std::vector<KeyBinding*> holders;
    for (KeyBinding& b : bindings) {
        // An action outside `editable` keeps the key and shares it with the target. The pointers
        // stay valid because no binding is added or removed here.
        if (&b != &*target && Lists(b.keys, key) && Lists(editable, b.action)) holders.push_back(&b);
    }
    // A target without a key has nothing to give in exchange, and the holder would be left with an
    // empty name.
    if (!holders.empty() && old.empty()) return {false, name + " is " + holders.front()->action + "'s key", {}, {}};
    std::string message = target->action + " is on " + name;
    for (KeyBinding* holder : holders) {
        for (std::string& k : holder->keys)
            if (SameName(k, key)) k = old;
        DropRepeats(holder->keys);  // the old key may have been there already
        message += "; " + holder->action + " moved to " + old;
    }
    RebindResult result{true, message, {}, old};
    for (const KeyBinding* holder : holders) result.moved.push_back(holder->action);
    auto& keys = target->keys;
    // Removing the new key first avoids listing it twice. Left on ["Left", "A"] rebound to A
    // becomes ["Left"], then ["A"]. The old main key differs from the new one, so it is still in
    // front to be overwritten; the list is empty only if the action had no key at all.
    keys.erase(std::remove_if(keys.begin(), keys.end(), [&](const std::string& k) { return SameName(k, key); }), keys.end());
    if (keys.empty()) {
        keys.push_back(name);
    } else {
        keys.front() = name;
    }
    return result;
}

// The pointer leads into `bindings`, so it must not be kept across a change to that vector.
const KeyBinding* KeyBindings::Find(std::string_view action) const {
    for (const auto& b : bindings) {
        if (SameName(b.action, action)) return &b;
    }
    return nullptr;
}

}  // namespace busline
