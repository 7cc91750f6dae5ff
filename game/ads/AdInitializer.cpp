#include "ads/AdInitializer.h"

#include "core/Engine.h"
#include "frame/EngineLocal.h"
#include "frame/Progress.h"
#include "frame/VELMGameplaySettings.h"
#include "frame/VELMSettings.h"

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

ApplicationBrand AdInitializer::SelectedBrand() { return VELMSettings::getBrand(); }

std::string AdInitializer::PrivacyDialogueURL() { return {}; }

void AdInitializer::RewardedVideoDidEnd(RewardedVideoResult result) {
    Log& log = Engine::Current().log();
    switch (result) {
        case RewardedVideoResult::Finished:
            Progress::SetTotalCoins(Progress::TotalCoins() + kRewardedVideoCoins);
            log.Info("The ad was successfully shown.");
            break;
        case RewardedVideoResult::Skipped: log.Info("The ad was skipped before reaching the end."); break;
        case RewardedVideoResult::Failed: log.Error("The ad failed to be shown."); break;
    }
}

}  // namespace busline
