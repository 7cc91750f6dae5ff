#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ads/AdNetwork.h"
#include "ads/AdvertisementTypes.h"
#include "core/AssetRef.h"
#include "core/Component.h"
#include "core/Engine.h"
#include "core/Ref.h"
#include "core/TypeRegistry.h"
#include "frame/ApplicationBrand.h"
#include "frame/EngineLocal.h"

namespace busline {

// What the game-event hooks reach once the advertising layer is running in
// this engine. The hooks are inline so the game frame can call them without
// linking the layer; before an initialiser wakes they only note their call.
class AdHooks {
public:
    virtual ~AdHooks() = default;
    virtual void Event(AdvertisementEventType event) = 0;
    virtual void ShowBanner() = 0;
    virtual void HideBanner() = 0;
    virtual bool CanShowRewardedVideo() = 0;
    virtual void ShowRewardedVideo() = 0;
    virtual std::string PrivacyAddress() = 0;
};

// The advertising layer's entry component, placed in the start-up scene (and
// in any scene a run may start in). Its first start in a run applies the
// start-up settings, loads the stored advertisement settings, refreshes them
// from the server, then the brand, then initialises the networks and decides
// the notices. Later copies only become the live one.
class AdInitializer : public Component {
public:
    static constexpr int kRewardedVideoCoins = 1000;
    static constexpr int TotalFailuresToTest = 10;
    static constexpr const char* kIconAdTemplate = "IconAdInterstitial";

    // The icon advertisement shown when an event lists the icon.
    TemplateRef IconAdGO{kIconAdTemplate};

    void Awake() override;
    void Start() override;

    // Frame pacing and the level count from the gameplay settings.
    static void InitializeSettings();
    // Whether the networks are initialised in the current engine's run.
    static bool initialized();
    // Makes the hooks reach this layer in `engine` (the initialiser does it
    // when it wakes; tests that drive the hooks alone call it).
    static void InstallHooks(Engine& engine);

    // The brand whose store and social links the menus open.
    static ApplicationBrand SelectedBrand();
    // The privacy policy address from the settings; empty until one is given.
    static std::string PrivacyDialogueURL() {
        AdHooks* h = Hooks();
        return h ? h->PrivacyAddress() : std::string();
    }

    // Game-event hooks.
    static void ShowBannerView() {
        Note("ShowBannerView");
        if (AdHooks* h = Hooks()) h->ShowBanner();
    }
    static void HideBannerView() {
        Note("HideBannerView");
        if (AdHooks* h = Hooks()) h->HideBanner();
    }
    static void StartGamePlay() { HideBannerView(); }
    static void ShowGameStartedAdd() { Hook("ShowGameStartedAdd", {}, AdvertisementEventType::GameStart); }
    static void ShowStartButtonPressAdd() { Hook("ShowStartButtonPressAdd", "StartButtonPress", AdvertisementEventType::PlayButtonPress); }
    static void ShowSelectionScreenEntredAd() { Hook("ShowSelectionScreenEntredAd", {}, AdvertisementEventType::SelectionScene); }
    static void ShowGamePlayStartAdd() { Hook("ShowGamePlayStartAdd", "GameStart", AdvertisementEventType::GameplayStart, true); }
    static void ShowGamePausedAdd() { Hook("ShowGamePausedAdd", {}, AdvertisementEventType::GamePause); }
    static void ShowGameCompleteScreenAdd() { Hook("ShowGameCompleteScreenAdd", "GameComplete", AdvertisementEventType::GameComplete, true); }
    static void ShowGameFaillScreenAdd() { Hook("ShowGameFaillScreenAdd", "GameFail", AdvertisementEventType::GameFail, true); }
    static void ShowBackToMainMenuScreenAdd() { Hook("ShowBackToMainMenuScreenAdd", {}, AdvertisementEventType::GameplayHome); }
    static void ShowMainMenuExitDialogueAdd() { Hook("ShowMainMenuExitDialogueAdd", "MainMenuExit", AdvertisementEventType::MainMenuExitDialogue); }
    static void ShowGameplayExitDialogueAdd() { Hook("ShowGameplayExitDialogueAdd", "GameplayExit", AdvertisementEventType::GameplayExitDialogue); }
    // Twins for binding to buttons.
    void ShowGameStartedAddNonStatic() { ShowGameStartedAdd(); }
    void ShowStartButtonPressAddNonStatic() { ShowStartButtonPressAdd(); }
    void ShowSelectionScreenEntredAdNonStatic() { ShowSelectionScreenEntredAd(); }
    void ShowGamePlayStartAddNonStatic() { ShowGamePlayStartAdd(); }
    void ShowGamePausedAddNonStatic() { ShowGamePausedAdd(); }
    void ShowGameCompleteScreenAddNonStatic() { ShowGameCompleteScreenAdd(); }
    void ShowGameFaillScreenAddNonStatic() { ShowGameFaillScreenAdd(); }
    void ShowBackToMainMenuScreenAddNonStatic() { ShowBackToMainMenuScreenAdd(); }
    // The ad network's own more-apps page: no network offers one on desktop.
    static void ShowCBMoreApps() { Note("ShowCBMoreApps"); }

    // The rewarded video placement "rewardedVideo".
    static bool CanShowVireoAdIncentivized() {
        AdHooks* h = Hooks();
        return h && h->CanShowRewardedVideo();
    }
    static void ShowVireoAdIncentivizedGetCoins() {
        if (!CanShowVireoAdIncentivized()) return;
        Note("ShowVireoAdIncentivizedGetCoins");
        Hooks()->ShowRewardedVideo();
    }
    // What the video network reports when the video closes: a finished
    // video pays kRewardedVideoCoins.
    static void RewardedVideoDidEnd(RewardedVideoResult result);

    // Scheduling, reached through the hooks.
    static void ShowAdWithEventType(AdvertisementEventType t);
    static void ShowIconAdWithEventType(AdvertisementEventType t);
    static void ShowIconAd();
    static void ShowAdWithAdEvent(AdvertisementType network);
    static void ShowAdWithAdEventUnconditionally(AdvertisementType network);
    static bool IncrementAndTestFailure();
    static AdvertisementType FindNextAdEventToShowOnAdEventFailure(AdvertisementType failed);
    static void ShowAdOnAdFailure(AdvertisementType failed);
    static void LogFlurryEvent(const std::string& e);
    static void MoreAppsButtonPress();
    static void FBButtonClick();
    static void TwitterButtonClick();
    static void GPlusButtonClick();
    static void PrivacyPolicyButtonPress();
    static void RateUsButtonPress();
    static void AdFileDidLoaded();
    static void InitializeAndLoadAllAds();
    // The store page of this game: the store's details address + package.
    static std::string StorePageAddress();
    // Opens an address from the settings documents: https only.
    static void OpenDocumentAddress(const std::string& address);

    // The hooks called in this run, in order; a reported rating event reads
    // "EventDidOccur <name>".
    static const std::vector<std::string>& hookTrail() { return Trail().calls; }

    static void Describe(TypeBuilder<AdInitializer>& t);

private:
    struct HookTrail {
        std::vector<std::string> calls;
    };
    struct InstalledHooks {
        std::unique_ptr<AdHooks> hooks;
    };
    static AdHooks* Hooks() {
        if (!Engine::HasCurrent()) return nullptr;
        return EngineLocal<InstalledHooks>::Of(Engine::Current()).hooks.get();
    }
    static HookTrail& Trail() { return EngineLocal<HookTrail>::Of(Engine::Current()); }
    static void Note(std::string_view hook) { Trail().calls.emplace_back(hook); }
    static void NoteRatingEvent(std::string_view event) { Trail().calls.push_back("EventDidOccur " + std::string(event)); }
    // The trail keeps the order the hooks report in: the rating event first
    // where the hook reports it before showing anything.
    static void Hook(std::string_view name, std::string_view ratingEvent, AdvertisementEventType event, bool ratingFirst = false) {
        if (ratingFirst && !ratingEvent.empty()) NoteRatingEvent(ratingEvent);
        Note(name);
        if (!ratingFirst && !ratingEvent.empty()) NoteRatingEvent(ratingEvent);
        if (AdHooks* h = Hooks()) h->Event(event);
    }
    friend class AdLayerHooks;
};

}  // namespace busline
