#include "ads/AdInitializer.h"

#include "core/Engine.h"
#include "frame/EngineLocal.h"
#include "frame/Progress.h"
#include "frame/VELMGameplaySettings.h"

namespace busline {

AdInitializer::RunState& AdInitializer::Run(Engine& engine) { return EngineLocal<RunState>::Of(engine); }

void AdInitializer::Start() {
    RunState& run = Run(world().engine());
    run.intance = this;
    if (run.initialized) return;
    InitializeSettings();
    // No advertising network is wired in yet, so start-up is complete once
    // the settings are applied.
    run.initialized = true;
}

void AdInitializer::InitializeSettings() {
    Engine& engine = Engine::Current();
    engine.vSyncCount = VELMGameplaySettings::getvSyncType();
    engine.targetFrameRate = VELMGameplaySettings::getTargetFrameRate();
    Progress::SetTotalLevels(VELMGameplaySettings::getTotalNoOfLevels());
}

bool AdInitializer::initialized() { return Run(Engine::Current()).initialized; }

}  // namespace busline
