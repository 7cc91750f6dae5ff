/*
 * Builds the runtime, advances it one frame per Tick and tears it down. Engines can nest: a new
 * one remembers which was current and puts it back when destroyed, so they must be destroyed in
 * reverse order of creation.
 */
#include "core/Engine.h"

#include <cassert>

namespace busline {
namespace {
Engine* g_current = nullptr;
}

Engine::Engine(EngineConfig config)
    : config_(std::move(config)),
      random_(config_.seed),
      assets_(config_.assetsDir),
      prefs_(PreferenceStore::InMemory()) {
    log_.SetEchoToStderr(config_.echoLog);
    if (!config_.logFile.empty() && !log_.OpenFile(config_.logFile)) {
        log_.Error("cannot open log file \"" + config_.logFile + "\"");
    }
    // Opened only after the log is set up, so that store errors reach the echo and the log file.
    prefs_ = OpenStore(config_, log_);
    previous_ = g_current;
    // Set before the world and scenes are built, so that Current() already works inside their
    // constructors.
    g_current = this;
    world_ = std::make_unique<World>(*this);
    scenes_ = std::make_unique<SceneManager>(*this);
}

Engine::~Engine() {
    // Scenes and world go first, while the systems and Current() are still there for code that
    // runs during their teardown.
    scenes_.reset();
    world_.reset();
    systems_.clear();
    g_current = previous_;
}

PreferenceStore Engine::OpenStore(const EngineConfig& config, Log& log) {
    if (config.dataDir.empty()) return PreferenceStore::InMemory();
    return PreferenceStore::Open(config.dataDir / "prefs.db", [&log](const std::string& line) { log.Error(line); });
}

Engine& Engine::Current() {
    assert(g_current && "no engine is running");
    return *g_current;
}

bool Engine::HasCurrent() { return g_current != nullptr; }

void Engine::Tick(float realDelta) {
    clock_.BeginFrame(realDelta);
    world_->RunStarts();
    while (clock_.NextFixedStep()) {
        world_->FixedUpdate();
        // By index: a system may be added while another runs.
        for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->FixedStep(clock_.fixedDeltaTime());
    }
    clock_.EndFixedSteps();
    // Run again so that components added during the fixed steps are started before Update.
    world_->RunStarts();
    input_.Deliver();
    for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->BeforeUpdate(clock_.deltaTime());
    world_->Update();
    world_->RunScheduled();
    world_->RunRoutines();
    world_->LateUpdate();
    for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->LateFrame(clock_.deltaTime());
    world_->EndOfFrame();
    scenes_->EndOfFrame();
}

void Engine::RequestQuit(int exitCode) {
    // The first request decides the code: RequestQuit(2) followed by RequestQuit(0) leaves 2.
    if (!quitRequested_) exitCode_ = exitCode;
    quitRequested_ = true;
}

}  // namespace busline
