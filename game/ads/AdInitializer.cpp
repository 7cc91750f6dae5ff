/*
 * Decides which advertisement a game event leads to and starts the networks that show it. Start
 * runs once per engine and sets off a chain of callbacks: the settings file, then the brand, then
 * the networks. After that, an event reaches AdLayerHooks, which passes it to ShowAdWithEventType;
 * the delay test comes next, and then a walk along the failure order until a network has an
 * advertisement ready or a limit is hit. RunState holds the counters and times these static
 * methods share, one copy per engine. The button handlers at the end open links from the settings.
 */
#include "ads/AdInitializer.h"

#include "ads/AdNetworks.h"
#include "ads/AdNotices.h"
#include "ads/AdServerSettings.h"
#include "ads/AdSharedValues.h"
#include "ads/AdvertisementHandler.h"
#include "ads/RatingSystem.h"
#include "core/GameObject.h"
#include "frame/Progress.h"
#include "frame/VELMGameplaySettings.h"
#include "frame/VELMSettings.h"
#include "menus/ExternalLink.h"
#include "net/Download.h"

namespace busline {
namespace {

struct RunState {
    bool initialized = false;
    bool starting = false;
    // Replaced by each initialiser that starts; ShowIconAd checks it for null before use.
    Ref<AdInitializer> intance;  // the live initialiser
    // Negative means not yet fixed; InitializeAndLoadAllAds stores the value that ShowDelay then
    // keeps using.
    float AD_SHOW_DELAY = -1.0f;  // read from the settings until the networks start
    // Clock time of the last attempt that passed the delay test; negative until there has been
    // one.
    double LastTime = -1.0;
    // Networks found without a ready advertisement during the current event.
    int CurrentFailureIndex = 0;
    // Hand-overs for the current event, counted or not: bounds a failure
    // order that only names a network that never shows.
    int handOvers = 0;
};

// Keyed by the current engine, so a second engine in the same process starts with fresh counters.
// An engine must be current.
RunState& Run() { return EngineLocal<RunState>::Of(Engine::Current()); }
Log& TheLog() { return Engine::Current().log(); }

float ShowDelay() {
    RunState& run = Run();
    return run.AD_SHOW_DELAY >= 0.0f ? run.AD_SHOW_DELAY : VELMSettings::getAD_SHOW_DELAY();
}

void RatingEvent(const char* name) { RatingSystem::EventDidOccur(name); }

// Two decimals for the log, so 2.5 becomes "2.50".
std::string Seconds(double s) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", s);
    return text;
}

}  // namespace

// The hooks' real behaviour: each event runs its steps in the listed order.
class AdLayerHooks final : public AdHooks {
public:
    // Rating events for game start, completion and failure are reported before the advertisement;
    // those for the play button and the exit dialogues are passed to Show, which reports them
    // after it. The hook trail in the header records the same order, so change both together.
    void Event(AdvertisementEventType t) override {
        using E = AdvertisementEventType;
        switch (t) {
            case E::GameStart:
                TheLog().Info("Game start");
                Show(t);
                break;
            case E::PlayButtonPress:
                Show(t, "StartButtonPress");
                break;
            case E::GameplayStart:
                RatingEvent("GameStart");
                AdInitializer::LogFlurryEvent("GamePlay Start " + std::to_string(Progress::SelectedLevel()));
                Show(t);
                break;
            case E::GameComplete:
                RatingEvent("GameComplete");
                Show(t);
                break;
            case E::GameFail:
                RatingEvent("GameFail");
                Show(t);
                break;
            case E::MainMenuExitDialogue:
                Show(t, "MainMenuExit");
                break;
            case E::GameplayExitDialogue:
                Show(t, "GameplayExit");
                break;
            default:
                Show(t);
                break;
        }
    }
    void ShowBanner() override {
        AdNetworks& nets = AdNetworks::Of(Engine::Current());
        // Admob is asked only when AppLovin returns false, so one request puts up at most one
        // banner.
        if (nets.Get(AdvertisementType::AppLovin).ShowBanner()) return;
        TheLog().Info("Applovin Banner Failed Trying To Show Admob Banner");
        if (nets.Get(AdvertisementType::Admob).ShowBanner()) return;
        // Each banner is tried once per request: two failing banners must
        // not hand over to each other for ever.
        TheLog().Info("Admob Banner did Failed To Load.... Trying To Show Apploving Banner Ads");
    }
    // Hides both, because nothing here records which network's banner is up.
    void HideBanner() override {
        AdNetworks& nets = AdNetworks::Of(Engine::Current());
        nets.Get(AdvertisementType::AppLovin).HideBanner();
        nets.Get(AdvertisementType::Admob).HideBanner();
    }
    bool CanShowRewardedVideo() override { return AdNetworks::Of(Engine::Current()).Get(AdvertisementType::VireoAd).HasRewardedVideo(); }
    void ShowRewardedVideo() override {
        // The result comes back through RewardedVideoDidEnd, which is where the coins are paid.
        AdNetworks::Of(Engine::Current()).Get(AdvertisementType::VireoAd).ShowRewardedVideo(AdInitializer::RewardedVideoDidEnd);
    }
    std::string PrivacyAddress() override { return AdSharedValues::Of(Engine::Current()).PrivacyDialogueURL; }

private:
    // Full-size advertisement, then the optional rating event, then the icon. The rating event is
    // reported even if the delay or the failure limit kept the advertisement from showing.
    static void Show(AdvertisementEventType t, const char* ratingAfterAd = nullptr) {
        AdInitializer::ShowAdWithEventType(t);
        if (ratingAfterAd) RatingEvent(ratingAfterAd);
        AdInitializer::ShowIconAdWithEventType(t);
    }
};

void AdInitializer::InstallHooks(Engine& engine) {
    auto& slot = EngineLocal<InstalledHooks>::Of(engine);
    // A later initialiser waking in the same engine keeps the hooks already installed.
    if (!slot.hooks) slot.hooks = std::make_unique<AdLayerHooks>();
}

void AdInitializer::Awake() { InstallHooks(world().engine()); }

void AdInitializer::Start() {
    RunState& run = Run();
    // Set outside the guard below, so a later copy becomes the live one without starting the
    // networks again.
    run.intance = this;
    try {
        if (!run.initialized && !run.starting) {
            // Set before any work and not cleared, even after an exception, so start-up is
            // attempted once per engine.
            run.starting = true;
            InitializeSettings();
            AdvertisementHandler& handler = AdvertisementHandler::GetInstance();
            world().engine().log().Info("Tryng Onlien File Read");
            handler.LoadAdvertisementSettingsOnline(AdFileDidLoaded);
        }
    } catch (const std::exception& e) {
        world().engine().log().Error(std::string("Error Initializing Ads: ") + e.what());
    }
    // Prints False when the callback chain has not finished by the time the load call returns.
    world().engine().log().Info(std::string("Ads Are Initialized ") + (run.initialized ? "True" : "False"));
}

void AdInitializer::InitializeSettings() {
    Engine& engine = Engine::Current();
    engine.vSyncCount = VELMGameplaySettings::getvSyncType();
    engine.targetFrameRate = VELMGameplaySettings::getTargetFrameRate();
    Progress::SetTotalLevels(VELMGameplaySettings::getTotalNoOfLevels());
}

bool AdInitializer::initialized() { return Run().initialized; }

ApplicationBrand AdInitializer::SelectedBrand() { return VELMSettings::getBrand(); }

// Second link of the chain: the brand is requested by the name the handler holds, so this has to
// wait until the settings are loaded.
void AdInitializer::AdFileDidLoaded() {
    AdvertisementHandler& handler = AdvertisementHandler::GetInstance();
    handler.GetBrandDetailOnline(handler.ApplicationBrandNameSTR, InitializeAndLoadAllAds);
}

void AdInitializer::InitializeAndLoadAllAds() {
    Engine& engine = Engine::Current();
    Log& log = engine.log();
    RunState& run = Run();
    log.Info("Will Initialize ads now");
    // Fixes the delay for the rest of the run; later changes to the setting no longer count once a
    // value of zero or more is stored.
    run.AD_SHOW_DELAY = VELMSettings::getAD_SHOW_DELAY();
    log.Info("Delay in Ads " + Seconds(run.AD_SHOW_DELAY));
    log.Info("All Ad Ids Are Initialized");
    AdNetworks& nets = AdNetworks::Of(engine);
    // Relies on the enum order: it covers Admob up to, but not including, IconAd. A network placed
    // after IconAd in the enum would not be initialised.
    for (int t = static_cast<int>(AdvertisementType::Admob); t < static_cast<int>(AdvertisementType::IconAd); ++t) {
        nets.Get(static_cast<AdvertisementType>(t)).Initialize(VELMSettings::Instance());
    }
    log.Info("All Ads Are Loaded");
    // Set after the loop, so an exception from a network leaves it false.
    run.initialized = true;
    AdNotices::Decide(engine);
}

// Only a finished video pays; a skipped or failed one just leaves a log line.
void AdInitializer::RewardedVideoDidEnd(RewardedVideoResult result) {
    Log& log = Engine::Current().log();
    switch (result) {
        case RewardedVideoResult::Finished:
            Progress::AddTotalCoins(kRewardedVideoCoins);
            log.Info("The ad was successfully shown.");
            break;
        case RewardedVideoResult::Skipped: log.Info("The ad was skipped before reaching the end."); break;
        case RewardedVideoResult::Failed: log.Error("The ad failed to be shown."); break;
    }
}

void AdInitializer::ShowAdWithEventType(AdvertisementEventType t) {
    RunState& run = Run();
    TheLog().Info("Trying To Show Ad " + std::string(NameOf(t)));
    // Both counters restart here, once per event. Calling ShowAdWithAdEvent directly carries on
    // with the old counts.
    run.CurrentFailureIndex = 0;
    run.handOvers = 0;
    LogFlurryEvent(std::string(NameOf(t)));
    ShowAdWithAdEvent(AdvertisementHandler::GetInstance().GetAdTypeToShowAtAdEvent(t));
}

void AdInitializer::ShowAdWithAdEvent(AdvertisementType network) {
    Log& log = TheLog();
    log.Info("Trying To Show Ad " + std::string(NameOf(network)));
    if (network == AdvertisementType::NONE) return;
    log.Info("showing any add");
    RunState& run = Run();
    const double now = Engine::Current().clock().time();
    // Before the first attempt the wait is measured from clock zero. With a delay of 30 and a
    // clock at 12, d is 12, so the request is refused and the log says to wait 18.00 seconds. A
    // refusal leaves LastTime alone, so asking again does not lengthen the wait.
    const double d = run.LastTime < 0.0 ? now : now - run.LastTime;
    const float delay = ShowDelay();
    if (d <= delay) {
        log.Info("Cannot Show Ad This Time. Please Wait " + Seconds(delay - d) + " (s)");
        return;
    }
    // Stored before a network is tried, so an event that ends with nothing shown still uses up the
    // interval.
    run.LastTime = now;
    log.Info("Time Difference Between Last Ad Call is " + Seconds(d) + " AD_SHOW_DELAY " + Seconds(delay));
    ShowAdWithAdEventUnconditionally(network);
}

// Skips the delay test, because hand-overs within one event come back through here just after
// LastTime was set. It and ShowAdOnAdFailure call each other until an advertisement shows, a
// network that has none to show comes up, or a counter reaches its limit.
void AdInitializer::ShowAdWithAdEventUnconditionally(AdvertisementType network) {
    using T = AdvertisementType;
    Log& log = TheLog();
    log.Info("Trying To Show Ad " + std::string(NameOf(network)));
    if (network == T::NONE || network == T::IconAd) return;
    if (network == T::Chartboost) {
        // Never shows: straight on along the failure order, uncounted.
        ShowAdOnAdFailure(T::Chartboost);
        return;
    }
    AdNetwork& net = AdNetworks::Of(Engine::Current()).Get(network);
    if (network == T::VireoAd) log.Info("Trying To Show Vireo Ads");
    if (net.HasAdReady()) {
        if (network == T::VireoAd) log.Info("Showing Vireo Ads");
        if (network == T::AppLovin) log.Info("Has Interstitial");
        net.ShowAd();
        return;
    }
    // Asks for an advertisement to be loaded, then moves on without waiting for it.
    net.RequestAd();
    if (IncrementAndTestFailure()) {
        ShowAdOnAdFailure(network);
    } else {
        log.Info("Reached Failure Limit, NO AD SHOWN");
    }
}

bool AdInitializer::IncrementAndTestFailure() {
    RunState& run = Run();
    run.CurrentFailureIndex += 1;
    TheLog().Info("Ads Failed Till Now " + std::to_string(run.CurrentFailureIndex));
    // With a limit of 10, failures 1 to 9 return true and the tenth returns false, so at most ten
    // unready networks are tried per event.
    return run.CurrentFailureIndex < TotalFailuresToTest;
}

AdvertisementType AdInitializer::FindNextAdEventToShowOnAdEventFailure(AdvertisementType failed) {
    const auto& order = AdvertisementHandler::GetInstance().FailureStack;
    for (std::size_t i = 0; i < order.size(); ++i) {
        // Wraps at the end: in an order of three, a failure at index 2 gives (2 + 1) % 3 = 0, the
        // first entry. If a network is listed twice, its first position decides what follows.
        if (order[i] == failed) return order[(i + 1) % order.size()];
    }
    // Reached when the order is empty or does not list the failed network.
    return AdvertisementType::Vungle;
}

void AdInitializer::ShowAdOnAdFailure(AdvertisementType failed) {
    RunState& run = Run();
    // Up to 20 hand-overs pass and the 21st stops. This ends an order holding only Chartboost,
    // which would otherwise hand over to itself without raising CurrentFailureIndex.
    if (++run.handOvers > 2 * TotalFailuresToTest) {
        TheLog().Info("Reached Failure Limit, NO AD SHOWN");
        return;
    }
    const AdvertisementType next = FindNextAdEventToShowOnAdEventFailure(failed);
    TheLog().Info("Next Ad To Show After Failure of " + std::string(NameOf(failed)) + " is " + std::string(NameOf(next)));
    ShowAdWithAdEventUnconditionally(next);
}

// The icon is independent of the main advertisement: neither the delay nor the failure counters
// apply to it.
void AdInitializer::ShowIconAdWithEventType(AdvertisementEventType t) {
    if (AdvertisementHandler::GetInstance().TestExistanceIconAdAtAdEvent(t)) ShowIconAd();
}

void AdInitializer::ShowIconAd() {
    Engine& engine = Engine::Current();
    const AdInitializer* live = Run().intance.get();
    // The live component's own template wins; without a live component, or with an empty field,
    // the default name is used.
    const TemplateRef widget = live && !live->IconAdGO.empty() ? live->IconAdGO : TemplateRef{kIconAdTemplate};
    // A template that cannot be made is logged by the scene manager.
    if (engine.scenes().Instantiate(widget)) engine.log().Info("Showing Icon Ads");
}

void AdInitializer::LogFlurryEvent(const std::string& e) {
    Log& log = TheLog();
    log.Info("Trying to Log Flurry Event " + e);
    // The version is appended to the event text: level 3 in version 1.2 is sent as "GamePlay Start
    // 3 v 1.2".
    AdNetworks::Of(Engine::Current()).SendAnalytics(e + " v " + VELMSettings::getBUNDLE_VERSION());
    log.Info("Loging Flurry");
}

// Common exit for the link buttons. An empty address does nothing, which covers links that are not
// configured; a non-https one is refused with a warning.
void AdInitializer::OpenDocumentAddress(const std::string& address) {
    if (address.empty()) return;
    Engine& engine = Engine::Current();
    if (!IsHttpsAddress(address)) {
        engine.log().Warning("not opening \"" + address + "\": only https addresses open");
        return;
    }
    ExternalLink::Open(engine, address);
}

void AdInitializer::MoreAppsButtonPress() { OpenDocumentAddress(SelectedBrand().MoreAppURL_Android); }
void AdInitializer::FBButtonClick() { OpenDocumentAddress(SelectedBrand().FB_URL); }
void AdInitializer::TwitterButtonClick() { OpenDocumentAddress(SelectedBrand().Twitter_URL); }
void AdInitializer::GPlusButtonClick() { OpenDocumentAddress(SelectedBrand().GPlus_URL); }

void AdInitializer::PrivacyPolicyButtonPress() {
    const std::string address = AdSharedValues::Of(Engine::Current()).PrivacyDialogueURL;
    TheLog().Info("Opening URL " + address);
    OpenDocumentAddress(address);
}

std::string AdInitializer::StorePageAddress() {
    // The package name is escaped as a path segment, so its characters cannot alter the structure
    // of the address.
    return AdServerSettings::Of(Engine::Current()).StorePageAddress + EscapePathSegment(VELMSettings::getANDROID_PACKAGE());
}

void AdInitializer::RateUsButtonPress() { OpenDocumentAddress(StorePageAddress()); }

// The Op names are how data refers to the button twins, so renaming one breaks bindings that use
// it.
void AdInitializer::Describe(TypeBuilder<AdInitializer>& t) {
    t.Field("IconAdGO", &AdInitializer::IconAdGO)
        .Op("ShowGameStartedAddNonStatic", &AdInitializer::ShowGameStartedAddNonStatic)
        .Op("ShowStartButtonPressAddNonStatic", &AdInitializer::ShowStartButtonPressAddNonStatic)
        .Op("ShowSelectionScreenEntredAdNonStatic", &AdInitializer::ShowSelectionScreenEntredAdNonStatic)
        .Op("ShowGamePlayStartAddNonStatic", &AdInitializer::ShowGamePlayStartAddNonStatic)
        .Op("ShowGamePausedAddNonStatic", &AdInitializer::ShowGamePausedAddNonStatic)
        .Op("ShowGameCompleteScreenAddNonStatic", &AdInitializer::ShowGameCompleteScreenAddNonStatic)
        .Op("ShowGameFaillScreenAddNonStatic", &AdInitializer::ShowGameFaillScreenAddNonStatic)
        .Op("ShowBackToMainMenuScreenAddNonStatic", &AdInitializer::ShowBackToMainMenuScreenAddNonStatic);
}

}  // namespace busline
