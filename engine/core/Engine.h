#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "core/AssetDatabase.h"
#include "core/EngineSystem.h"
#include "core/GameClock.h"
#include "core/InputQueue.h"
#include "core/Log.h"
#include "core/Random.h"
#include "core/SceneManager.h"
#include "core/TypeRegistry.h"
#include "core/WallClock.h"
#include "core/World.h"
#include "store/PreferenceStore.h"

namespace busline {

struct EngineConfig {
    std::filesystem::path assetsDir;
    // Where the preference store lives; empty keeps preferences in memory.
    std::filesystem::path dataDir;
    std::uint64_t seed = 1;
    bool echoLog = true;
    std::string logFile;
    bool headless = true;
};

// Owns the runtime: clock, log, random generator, types, assets, preference
// store, world and scenes. One engine is current at a time; static game
// operations reach it through Current().
class Engine {
public:
    explicit Engine(EngineConfig config);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Current();
    static bool HasCurrent();

    const EngineConfig& config() const { return config_; }
    Log& log() { return log_; }
    GameClock& clock() { return clock_; }
    // Calendar time, for what follows the player's real days; the system's
    // clock unless replaced (tests).
    const WallClock& wallClock() const { return *wallClock_; }
    void SetWallClock(std::unique_ptr<WallClock> clock) { wallClock_ = std::move(clock); }
    Random& random() { return random_; }
    TypeRegistry& types() { return types_; }
    AssetDatabase& assets() { return assets_; }
    PreferenceStore& prefs() { return prefs_; }
    World& world() { return *world_; }
    SceneManager& scenes() { return *scenes_; }
    // Device input waiting for the next tick.
    InputQueue& input() { return input_; }

    template <class S>
    S& AddSystem(std::unique_ptr<S> system) {
        S& ref = *system;
        systemsByType_[typeid(S)] = system.get();
        systems_.push_back(std::move(system));
        return ref;
    }
    template <class S>
    S* system() const {
        auto it = systemsByType_.find(typeid(S));
        return it == systemsByType_.end() ? nullptr : static_cast<S*>(it->second);
    }

    // One frame of `realDelta` seconds of wall time.
    void Tick(float realDelta);

    void RequestQuit(int exitCode = 0);
    bool quitRequested() const { return quitRequested_; }
    int exitCode() const { return exitCode_; }

    // Render-side state that game code sets and the window honours.
    int vSyncCount = 0;
    int targetFrameRate = -1;

private:
    static PreferenceStore OpenStore(const EngineConfig& config, Log& log);

    EngineConfig config_;
    Log log_;
    GameClock clock_;
    std::unique_ptr<WallClock> wallClock_ = std::make_unique<SystemWallClock>();
    Random random_;
    TypeRegistry types_;
    AssetDatabase assets_;
    PreferenceStore prefs_;
    InputQueue input_;
    std::unique_ptr<World> world_;
    std::unique_ptr<SceneManager> scenes_;
    std::vector<std::unique_ptr<EngineSystem>> systems_;
    std::unordered_map<std::type_index, EngineSystem*> systemsByType_;
    bool quitRequested_ = false;
    int exitCode_ = 0;
    Engine* previous_ = nullptr;
};

}  // namespace busline
