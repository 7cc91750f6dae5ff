#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "core/Component.h"
#include "core/Engine.h"
#include "core/Ref.h"
#include "frame/ApplicationBrand.h"
#include "frame/EngineLocal.h"

namespace busline {

// How a rewarded video ended.
enum class RewardedVideoResult { Finished, Skipped, Failed };

// The advertising layer's entry component, placed in the start-up scene.
// On start, until advertising counts as initialised in this run, it applies
// the start-up settings step.
class AdInitializer : public Component {
public:
    static constexpr int kRewardedVideoCoins = 1000;

    void Start() override;

    // Frame pacing and the level count from the gameplay settings.
    static void InitializeSettings();
    // Whether start-up has run in the current engine's run.
    static bool initialized();

    // The brand whose store and social links the menus open.
    static ApplicationBrand SelectedBrand();
    // The privacy policy address; empty until the advertisement settings
    // document supplies one.
    static std::string PrivacyDialogueURL();

    // Game-event hooks. No advertising network is wired in yet, so they show
    // nothing: each only notes its call, and the rating event it reports, in
    // the run's trail. They are defined here rather than in the .cpp so the
    // game frame can call them without linking this layer.
    static void ShowBannerView() { Note("ShowBannerView"); }
    static void HideBannerView() { Note("HideBannerView"); }
    static void ShowStartButtonPressAdd() {
        Note("ShowStartButtonPressAdd");
        NoteRatingEvent("StartButtonPress");
    }
    static void ShowSelectionScreenEntredAd() { Note("ShowSelectionScreenEntredAd"); }
    static void ShowGamePlayStartAdd() {
        NoteRatingEvent("GameStart");
        Note("ShowGamePlayStartAdd");
    }
    static void ShowGameCompleteScreenAdd() {
        NoteRatingEvent("GameComplete");
        Note("ShowGameCompleteScreenAdd");
    }
    static void ShowBackToMainMenuScreenAdd() { Note("ShowBackToMainMenuScreenAdd"); }
    static void ShowMainMenuExitDialogueAdd() {
        Note("ShowMainMenuExitDialogueAdd");
        NoteRatingEvent("MainMenuExit");
    }
    static void ShowGameplayExitDialogueAdd() {
        Note("ShowGameplayExitDialogueAdd");
        NoteRatingEvent("GameplayExit");
    }
    // The ad network's own more-apps page.
    static void ShowCBMoreApps() { Note("ShowCBMoreApps"); }

    // The rewarded video placement "rewardedVideo": never ready while no
    // video network is wired in, so asking to show it does nothing.
    static bool CanShowVireoAdIncentivized() { return false; }
    static void ShowVireoAdIncentivizedGetCoins() {
        if (CanShowVireoAdIncentivized()) Note("ShowVireoAdIncentivizedGetCoins");
    }
    // What the video network reports when the video closes: a finished
    // video pays kRewardedVideoCoins.
    static void RewardedVideoDidEnd(RewardedVideoResult result);

    // The hooks called in this run, in order; a reported rating event reads
    // "EventDidOccur <name>".
    static const std::vector<std::string>& hookTrail() { return Trail().calls; }

private:
    struct RunState {
        bool initialized = false;
        Ref<AdInitializer> intance;  // the live initialiser
    };
    struct HookTrail {
        std::vector<std::string> calls;
    };
    static RunState& Run(Engine& engine);
    static HookTrail& Trail() { return EngineLocal<HookTrail>::Of(Engine::Current()); }
    static void Note(std::string_view hook) { Trail().calls.emplace_back(hook); }
    static void NoteRatingEvent(std::string_view event) { Trail().calls.push_back("EventDidOccur " + std::string(event)); }
};

}  // namespace busline
