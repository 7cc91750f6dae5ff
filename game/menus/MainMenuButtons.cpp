/*
 * Decides at start whether the rate-us dialog shows, and turns button presses into scene loads, ad
 * calls or opened addresses. The count of starts is kept with the engine rather than in the
 * component, so it carries on when the menu is loaded again. Buttons that have an address pass it
 * to Open, which leaves the check for an empty one to ExternalLink.
 */
#include "menus/MainMenuButtons.h"

#include "frame/Progress.h"

#include "ads/AdInitializer.h"
#include "core/Engine.h"
#include "core/GameObject.h"
#include "frame/EngineLocal.h"
#include "frame/SceneNames.h"
#include "frame/VELMApplication.h"
#include "frame/VELMSettings.h"
#include "menus/ExternalLink.h"

namespace busline {
namespace {
struct DisplayCount {
    int starts = 0;
};
}  // namespace

int& MainMenuButtons::MainMenuDisplayCount(Engine& engine) { return EngineLocal<DisplayCount>::Of(engine).starts; }

// For counts 0 to 6 the answers are no, yes, no, yes, no, no, yes. The test for more than 0 is
// needed because 0 % 3 is 0 as well.
bool MainMenuButtons::ShowsRateUs(int shownBefore) { return shownBefore > 0 && (shownBefore == 1 || shownBefore % 3 == 0); }

void MainMenuButtons::Start() {
    if (!RateusDialogue) RateusDialogue = world().Find(kRateUsDialogueName);
    Brand = AdInitializer::SelectedBrand();
    // Hidden first, so a dialog left active in the scene stays away unless the rule below brings
    // it up.
    CloseRateUs();
    int& count = MainMenuDisplayCount(world().engine());
    // Nothing to rate before the first trip.
    if (ShowsRateUs(count) && Progress::HasCompletedATrip() && RateusDialogue) RateusDialogue->SetActive(true);
    // Counted after the test, so the rule sees earlier starts only. It counts even when no dialog
    // came up: a start before the first completed trip uses up its turn.
    ++count;
}

void MainMenuButtons::CloseRateUs() {
    if (RateusDialogue) RateusDialogue->SetActive(false);
}

// The package name is appended as it is, so StoreDetailsURL must already hold everything that goes
// before it.
void MainMenuButtons::RateUsButtonClick() { Open(StoreDetailsURL + VELMSettings::getANDROID_PACKAGE()); }

void MainMenuButtons::StartButtonPressed() {
    VELMApplication::LoadLevel(SceneNames::LevelSelection);
    AdInitializer::ShowStartButtonPressAdd();
}

void MainMenuButtons::ShowGameCompleteAd() { AdInitializer::ShowGameCompleteScreenAdd(); }

// Asks for the brand at the press, while the social links below use the copy that Start put in
// Brand.
void MainMenuButtons::MoreAppsButtonClick() { Open(AdInitializer::SelectedBrand().MoreAppURL_Android); }

void MainMenuButtons::MoreAppsCBButtonClick() { AdInitializer::ShowCBMoreApps(); }

void MainMenuButtons::PrivacyPolicyButtonPress() {
    const std::string address = AdInitializer::PrivacyDialogueURL();
    world().engine().log().Info("Opening URL " + address);
    Open(address);
}

void MainMenuButtons::FBButtonClick() { Open(Brand.FB_URL); }

void MainMenuButtons::TwitterButtonClick() { Open(Brand.Twitter_URL); }

void MainMenuButtons::GPlusButtonClick() { Open(Brand.GPlus_URL); }

void MainMenuButtons::Open(const std::string& address) { ExternalLink::Open(world().engine(), address); }

void MainMenuButtons::Describe(TypeBuilder<MainMenuButtons>& t) {
    t.Field("RateusDialogue", &MainMenuButtons::RateusDialogue)
        .Field("Brand", &MainMenuButtons::Brand)
        .Field("StoreDetailsURL", &MainMenuButtons::StoreDetailsURL)
        .Op("CloseRateUs", &MainMenuButtons::CloseRateUs)
        .Op("RateUsButtonClick", &MainMenuButtons::RateUsButtonClick)
        .Op("StartButtonPressed", &MainMenuButtons::StartButtonPressed)
        .Op("ShowGameCompleteAd", &MainMenuButtons::ShowGameCompleteAd)
        .Op("MoreAppsButtonClick", &MainMenuButtons::MoreAppsButtonClick)
        .Op("MoreAppsCBButtonClick", &MainMenuButtons::MoreAppsCBButtonClick)
        .Op("PrivacyPolicyButtonPress", &MainMenuButtons::PrivacyPolicyButtonPress)
        .Op("FBButtonClick", &MainMenuButtons::FBButtonClick)
        .Op("TwitterButtonClick", &MainMenuButtons::TwitterButtonClick)
        .Op("GPlusButtonClick", &MainMenuButtons::GPlusButtonClick);
}

}  // namespace busline
