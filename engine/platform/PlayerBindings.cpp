/*
 * Keeps the engine's one table of key bindings. Of creates it on first use and hands it to the
 * engine as a system; the constructor layers the player's file over the shipped table, and Rebind
 * changes the table, bumps the revision and saves.
 */
#include "platform/PlayerBindings.h"

#include <memory>
#include <system_error>

#include "core/Engine.h"
#include "core/LoadContext.h"

namespace busline {

PlayerBindings& PlayerBindings::Of(Engine& engine, const std::string& settingsName) {
    // Once the system exists, settingsName has no effect.
    if (auto* existing = engine.system<PlayerBindings>()) return *existing;
    return engine.AddSystem(std::make_unique<PlayerBindings>(engine, settingsName));
}

PlayerBindings::PlayerBindings(Engine& engine, const std::string& settingsName) : engine_(engine) {
    try {
        bindings_ = KeyBindings::Load(engine.assets(), settingsName);
    } catch (const LoadError& e) {
        engine.log().Error(std::string("bindings: ") + e.what() + "; using the default bindings");
        bindings_ = KeyBindings::Defaults();
    }
    const std::filesystem::path folder = engine.config().dataDir;
    if (folder.empty()) return;
    // Set before the existence check, so the first Rebind can create a missing file.
    file_ = folder / KeyBindings::kPlayerFileName;
    std::error_code ec;
    if (!std::filesystem::exists(file_, ec)) return;
    std::string error;
    if (!KeyBindings::LoadPlayerFile(file_, bindings_, error)) {
        engine.log().Error("bindings: " + error + "; using the shipped bindings");
        return;
    }
    engine.log().Info("bindings: the player's bindings from " + file_.string());
}

KeyBindings::RebindResult PlayerBindings::Rebind(std::string_view action, std::string_view key, const std::vector<std::string>& editable) {
    KeyBindings::RebindResult result = bindings_.Rebind(action, key, editable);
    if (!result.changed) return result;
    // Bumped before saving, so a failed save still announces the change that is already in memory.
    ++revision_;
    std::string error;
    if (!file_.empty() && !bindings_.SavePlayerFile(file_, error)) {
        engine_.log().Error("bindings: " + error);
        result.message += " (not saved: " + error + ")";
    }
    return result;
}

}  // namespace busline
