#pragma once
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "core/EngineSystem.h"
#include "platform/KeyBindings.h"

namespace busline {

class Engine;

// The key table the window maps input through, shared with the game's
// key-binding screen: the shipped settings, then the player's Bindings.json
// in the data folder over them (a broken one is reported and left out).
// A rebinding is saved back to that file at once.
class PlayerBindings : public EngineSystem {
public:
    // Loaded on first use.
    static PlayerBindings& Of(Engine& engine, const std::string& settingsName = "Bindings");
    PlayerBindings(Engine& engine, const std::string& settingsName);

    const KeyBindings& bindings() const { return bindings_; }
    // Counts the changes, so the window knows when to take the table again.
    int revision() const { return revision_; }
    // Empty without a data folder (nothing is saved then).
    const std::filesystem::path& file() const { return file_; }

    // KeyBindings::Rebind, then saved; a save that fails is said in the
    // message and the log, and the change holds for this run.
    KeyBindings::RebindResult Rebind(std::string_view action, std::string_view key, const std::vector<std::string>& editable);

private:
    Engine& engine_;
    KeyBindings bindings_;
    std::filesystem::path file_;
    int revision_ = 0;
};

}  // namespace busline
