/*
 * Drives the shipped main menu scene through button presses and direct calls, and checks what it
 * shows, what it stores and what it applies to steering, sound and quality. The fixture opens the
 * scene once before the test body runs, so a test that presets stored values opens it again to
 * have them read. Results are read back from the prefs, the per-engine settings and the log. The
 * last test works without the menu: on engines of its own it checks that a stored steering mode
 * reaches the steering flags.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MenuFixture.h"
#include "ads/AdInitializer.h"
#include "audio/AudioListener.h"
#include "menus/ExternalLink.h"
#include "menus/MainMenuButtons.h"
#include "menus/MainMenuSceneHandler.h"
#include "frame/Progress.h"
#include "menus/QualitySettingsDropDown.h"
#include "menus/StoredSteeringMode.h"
#include "render/QualitySettings.h"
#include "ui/Dropdown.h"
#include "ui/Image.h"
#include "vehicle/SteeringSettings.h"

namespace busline::test {
namespace {

const std::string kCanvas = "MainMenuCanvas/";
const std::string kSettings = kCanvas + "SettingsDialog/Card/";
// The position in this list is the number stored under "Controls": 0 for Buttons, 1 for Wheel, 2
// for Tilt. The steering test indexes the list with the mode, so the order matters.
const std::vector<std::string> kModeButtons = {"Buttons", "Wheel", "Tilt"};

// The shipped main menu, opened as the splash opens it.
class MainMenuTest : public MenuTest {
protected:
    MainMenuTest() { Open("MainMenu"); }

    // Looked up again at each call, so that after another Open the checks use the handler found in
    // the newly loaded scene.
    MainMenuSceneHandler& handler() { return Only<MainMenuSceneHandler>(); }
    SteeringSettings& steering() { return SteeringSettings::Of(e()); }
    int Stored(const char* key) { return e().prefs().GetInt(key); }
    // Which of `objects` are active, as 0/1 flags.
    static std::vector<int> ActiveFlags(const std::vector<Ref<GameObject>>& objects) {
        std::vector<int> flags;
        // An empty reference counts as inactive instead of being read through, and it keeps its
        // place, so the flags line up with the positions in `objects`.
        for (const auto& o : objects) flags.push_back(o && o->activeSelf() ? 1 : 0);
        return flags;
    }
    std::vector<int> ModeMarks() {
        std::vector<int> marks;
        // The mark is the first child of a control, so each control needs at least one child and
        // the mark has to stay first among them.
        for (const auto& c : handler().controls) marks.push_back(c->transform().children().front()->gameObject().activeSelf() ? 1 : 0);
        return marks;
    }
    // A failed ASSERT leaves just this helper, not the calling test, whose later steps still run.
    void OpenSettings() { ASSERT_TRUE(Press(kCanvas + "MainMenu/Settings")); }
    std::string StoredTarget() { return e().prefs().GetString("VELMSceneToLoadName"); }
};

TEST_F(MainMenuTest, StartsOnTheMenuPanelWithoutErrors) {
    EXPECT_TRUE(Shown(kCanvas + "MainMenu"));
    // Shown cannot tell a hidden panel from a missing one, since Find gives null for both, so
    // these names have to match the scene's.
    for (const char* hidden : {"VehicleSelection", "LevelSelection", "SettingsDialog", "RateUsDialogue", "BlackOut"}) {
        EXPECT_FALSE(Shown(kCanvas + hidden)) << hidden;
    }
    EXPECT_EQ(Errors(), "");
}

TEST_F(MainMenuTest, RateUsShowsOnTheSecondFourthSeventhStartOfARunOnceATripIsMade) {
    // Before any trip it never asks.
    Open("MainMenu");
    EXPECT_FALSE(Shown(kCanvas + "RateUsDialogue")) << "no trip made yet";
    // The menu has been opened twice by now, so the counter goes back to 0 to make the next
    // opening the first start. The unlocked count of 2 stands for a trip made.
    MainMenuButtons::MainMenuDisplayCount(e()) = 0;
    Progress::SetUnlockedLevelsCount(2);
    // Starts 1 to 5 of this run.
    Open("MainMenu");
    std::vector<int> shown{Shown(kCanvas + "RateUsDialogue") ? 1 : 0};
    for (int start = 2; start <= 5; ++start) {
        Open("MainMenu");
        shown.push_back(Shown(kCanvas + "RateUsDialogue") ? 1 : 0);
        if (start == 4) {
            ASSERT_TRUE(Press(kCanvas + "RateUsDialogue/Card/Later"));
            EXPECT_FALSE(Shown(kCanvas + "RateUsDialogue"));
        }
    }
    EXPECT_EQ(shown, (std::vector<int>{0, 1, 0, 1, 0}));
    EXPECT_EQ(MainMenuButtons::MainMenuDisplayCount(e()), 5);

    std::vector<int> rule;
    // `before` is the number of starts already counted, so the start in question is before + 1.
    // The prompt is due after 1 start and then after each multiple of 3: before = 6 records start
    // 7, while before = 4 records 0. Zero itself is not due, so a first start does not ask.
    for (int before = 0; before < 13; ++before) rule.push_back(MainMenuButtons::ShowsRateUs(before) ? before + 1 : 0);
    EXPECT_EQ(rule, (std::vector<int>{0, 2, 0, 4, 0, 0, 7, 0, 0, 10, 0, 0, 13}));
}

// Opening the menu treats the two displays of the mode differently: with mode 2 stored, the mark
// goes to the third control while the highlight stays on the first. The steering flags are not
// touched at this point; they change when a steering button is pressed or when StoredSteeringMode
// is added.
TEST_F(MainMenuTest, AStoredTiltModeMarksTiltButHighlightsTheFirstButtonAndLeavesThePackageAlone) {
    e().prefs().SetInt("Controls", 2);
    e().prefs().SetInt("QualityLevel", 2);
    steering().steeringWheelSteering = true;  // whatever the package held before
    Open("MainMenu");
    EXPECT_EQ(ActiveFlags(handler().SelectedControlsImage), (std::vector<int>{1, 0, 0}));
    EXPECT_EQ(ModeMarks(), (std::vector<int>{0, 0, 1}));
    EXPECT_EQ(ActiveFlags(handler().SelectedButtonImage), (std::vector<int>{1, 0, 0}));
    EXPECT_TRUE(steering().steeringWheelSteering);
    EXPECT_FALSE(steering().tiltSteering);
}

// The quality highlights run from High down and show the stored level.
TEST_F(MainMenuTest, TheStoredQualityLevelIsTheHighlightedOne) {
    // The highlight sits at 2 minus the level, so level 0 lights the third image and level 2 the
    // first. A stored level above the range, here 7, is shown as the highest.
    const std::pair<int, std::vector<int>> cases[] = {{0, {0, 0, 1}}, {1, {0, 1, 0}}, {2, {1, 0, 0}}, {7, {1, 0, 0}}};
    for (const auto& [stored, highlighted] : cases) {
        e().prefs().SetInt("QualityLevel", stored);
        Open("MainMenu");
        EXPECT_EQ(ActiveFlags(handler().SelectedButtonImage), highlighted) << "stored " << stored;
    }
}

// The flags expected for a stored mode, shared by the menu test and the gameplay test. Button
// steering has no flag of its own: it is the state with both flags false.
struct ModeCase {
    int mode;
    bool tilt;
    bool wheel;
};

TEST_F(MainMenuTest, EachSteeringButtonStoresItsModeAndSetsThePackageFlags) {
    OpenSettings();
    // The order makes each press clear what the one before has set: Tilt has to drop the wheel
    // flag, and Buttons, pressed last, has to drop the tilt flag.
    for (const ModeCase& c : {ModeCase{1, false, true}, ModeCase{2, true, false}, ModeCase{0, false, false}}) {
        SCOPED_TRACE(kModeButtons[c.mode]);
        ASSERT_TRUE(Press(kSettings + kModeButtons[c.mode]));
        EXPECT_EQ(Stored("Controls"), c.mode);
        EXPECT_EQ(steering().tiltSteering, c.tilt);
        EXPECT_EQ(steering().steeringWheelSteering, c.wheel);
        std::vector<int> only(3, 0);
        only[c.mode] = 1;
        EXPECT_EQ(ActiveFlags(handler().SelectedControlsImage), only);
        EXPECT_EQ(ModeMarks(), only);
    }
}

TEST_F(MainMenuTest, TheSoundButtonSwitchesTheListenerTheStoreAndTheIcon) {
    OpenSettings();
    const std::string button = kSettings + "SoundButton";
    Image& icon = *handler().Sound;
    EXPECT_FLOAT_EQ(AudioListener::volume(), 1.0f);

    ASSERT_TRUE(Press(button));
    // The stored value has the opposite sense to the volume: 1 means silent, 0 means audible.
    EXPECT_EQ(Stored("SoundOFF"), 1);
    EXPECT_FLOAT_EQ(AudioListener::volume(), 0.0f);
    EXPECT_EQ(icon.sprite.name, handler().SoundOff.name);
    EXPECT_EQ(icon.color, (Color{1, 0, 0, 1}));

    ASSERT_TRUE(Press(button));
    EXPECT_EQ(Stored("SoundOFF"), 0);
    EXPECT_FLOAT_EQ(AudioListener::volume(), 1.0f);
    EXPECT_EQ(icon.sprite.name, handler().SoundOn.name);
    EXPECT_EQ(icon.color, (Color{1, 1, 1, 1}));
}

TEST_F(MainMenuTest, StoredSoundOffSilencesTheListenerForTheNextScenesOfTheRun) {
    e().prefs().SetInt("SoundOFF", 1);
    Open("MainMenu");
    EXPECT_FLOAT_EQ(AudioListener::volume(), 0.0f);
    EXPECT_EQ(handler().Sound->sprite.name, handler().SoundOff.name);
    // The second scene is opened without touching the store or the volume again, so the silence
    // has to outlast the change of scene.
    Open("LevelSelection");
    EXPECT_FLOAT_EQ(AudioListener::volume(), 0.0f);
}

TEST_F(MainMenuTest, QualityButtonsApplyAndHighlightFromTheBestLevelDown) {
    QualitySettings& quality = QualitySettings::Of(e());
    // Level 1 is stored first and the loop ends on level 0, so a handler that stored its level
    // would leave 0 here and fail the check after the loop.
    e().prefs().SetInt("QualityLevel", 1);
    for (auto [level, highlight] : std::vector<std::pair<int, int>>{{2, 0}, {1, 1}, {0, 2}}) {
        SCOPED_TRACE(level);
        handler().QualitySettingCOntrol(level);
        EXPECT_EQ(quality.GetQualityLevel(), level);
        std::vector<int> only(3, 0);
        only[highlight] = 1;
        EXPECT_EQ(ActiveFlags(handler().SelectedButtonImage), only);
    }
    EXPECT_EQ(Stored("QualityLevel"), 1) << "the buttons themselves store nothing";

    // Level 3 has no place in the row, so the highlight stays where level 0 put it, on the third
    // image. This differs from opening the menu with too high a stored level, which lights the
    // first one.
    handler().QualitySettingCOntrol(3);
    EXPECT_EQ(ActiveFlags(handler().SelectedButtonImage), (std::vector<int>{0, 0, 1})) << "highlights as they were";
}

TEST_F(MainMenuTest, TheQualityDropDownAppliesTheStoredLevelAndKeepsThePick) {
    QualitySettings& quality = QualitySettings::Of(e());
    EXPECT_EQ(quality.GetQualityLevel(), 0) << "a fresh store holds level 0";
    e().prefs().SetInt("QualityLevel", 2);
    Open("MainMenu");
    EXPECT_EQ(quality.GetQualityLevel(), 2);

    // The settings dialog's buttons keep their pick through the drop-down.
    OpenSettings();
    // The handler's own quality call stores nothing, as the test above shows, so the stored 1 has
    // to come from the drop-down that the press also reaches.
    ASSERT_TRUE(Press(kSettings + "Medium"));
    EXPECT_EQ(Stored("QualityLevel"), 1);
    EXPECT_EQ(quality.GetQualityLevel(), 1);

    auto& dropdown = Only<QualitySettingsDropDown>();
    // Writing 7 straight into the store leaves the list showing 1. The reset then changes nothing
    // in the list, and the 7 makes it visible that the level is stored all the same.
    e().prefs().SetInt("QualityLevel", 7);
    dropdown.ResetToDefault();
    EXPECT_EQ(Stored("QualityLevel"), 1) << "reset stores 1 although the list already shows it";
    EXPECT_EQ(dropdown.Quality->value(), 1);
}

TEST_F(MainMenuTest, RouteChoiceAndStartNameTheGameplaySceneDifferently) {
    // The two ways into the game write names that differ in the case of one letter, and the
    // comparison is exact, so both spellings are fixed here. Starting the game keeps the route
    // chosen before.
    handler().SelectLevel(4);
    EXPECT_EQ(Stored("SelectedState"), 4);
    EXPECT_EQ(StoredTarget(), "GamePlay");
    handler().StartGamePlay();
    EXPECT_EQ(StoredTarget(), "Gameplay");
    EXPECT_EQ(Stored("SelectedState"), 4);
}

TEST_F(MainMenuTest, PanelsChangeBehindAFadeThatHidesItself) {
    ASSERT_TRUE(Press(kCanvas + "MainMenu/Play"));
    EXPECT_FALSE(Shown(kCanvas + "MainMenu"));
    EXPECT_TRUE(Shown(kCanvas + "VehicleSelection"));
    EXPECT_TRUE(Shown(kCanvas + "BlackOut"));
    const auto& trail = AdInitializer::hookTrail();
    // Other calls may have left entries before, so just the last two are compared. Their order
    // counts: the ad hook comes before the event.
    EXPECT_EQ(std::vector<std::string>(trail.end() - 2, trail.end()),
              (std::vector<std::string>{"ShowStartButtonPressAdd", "EventDidOccur StartButtonPress"}));
    // Thirty frames are half a second of game time, within which the fade has to have hidden
    // itself. The presses further down do not wait for it, so a running fade must not block the
    // buttons.
    Step(30);
    EXPECT_FALSE(Shown(kCanvas + "BlackOut"));

    ASSERT_TRUE(Press(kCanvas + "VehicleSelection/Card/CarMenu/Select"));
    EXPECT_TRUE(Shown(kCanvas + "LevelSelection"));
    EXPECT_FALSE(Shown(kCanvas + "VehicleSelection"));
    ASSERT_TRUE(Press(kCanvas + "LevelSelection/Back"));
    EXPECT_TRUE(Shown(kCanvas + "VehicleSelection"));
    ASSERT_TRUE(Press(kCanvas + "VehicleSelection/Back"));
    EXPECT_TRUE(Shown(kCanvas + "MainMenu"));

    OpenSettings();
    EXPECT_TRUE(Shown(kCanvas + "SettingsDialog"));
    ASSERT_TRUE(Press(kSettings + "Done"));
    EXPECT_FALSE(Shown(kCanvas + "SettingsDialog"));
    EXPECT_EQ(Errors(), "");
}

// Back goes back one panel at a time (the showroom and the route panel are
// not the place to quit from), closes the settings dialog, and only on the
// menu panel opens the exit dialog, which a second Back closes.
TEST_F(MainMenuTest, TheBackKeyGoesBackAPanelAndOpensTheExitDialogOnlyFromTheMenu) {
    // A due daily reward opens its dialog on top first: Back closes it.
    if (Shown("DailyRewardDialogue")) PressBack();
    EXPECT_FALSE(Shown("DailyRewardDialogue"));
    ASSERT_TRUE(Press(kCanvas + "MainMenu/Play"));
    ASSERT_TRUE(Press(kCanvas + "VehicleSelection/Card/CarMenu/Select"));
    EXPECT_TRUE(Shown(kCanvas + "LevelSelection"));
    PressBack();
    EXPECT_TRUE(Shown(kCanvas + "VehicleSelection"));
    EXPECT_FALSE(Shown(kCanvas + "LevelSelection"));
    PressBack();
    EXPECT_TRUE(Shown(kCanvas + "MainMenu"));
    EXPECT_FALSE(Shown("MainMenuExitDialogue"));
    OpenSettings();
    PressBack();
    EXPECT_FALSE(Shown(kCanvas + "SettingsDialog"));
    EXPECT_FALSE(Shown("MainMenuExitDialogue"));

    PressBack();
    EXPECT_TRUE(Shown("MainMenuExitDialogue"));
    // Time runs at a hundredth of its normal speed while the exit dialog is open, so anything the
    // dialog needs to do must not wait for normal game time.
    EXPECT_FLOAT_EQ(e().clock().timeScale(), 0.01f);
    PressBack();
    Step();
    EXPECT_FALSE(Shown("MainMenuExitDialogue"));
    EXPECT_TRUE(Shown(kCanvas + "MainMenu"));
    // The Exit button leads to the same dialog as the Back key. Confirming it sets a request on
    // the engine, which the test can read because the engine goes on living.
    ASSERT_TRUE(Press(kCanvas + "MainMenu/Exit"));
    Step();
    ASSERT_TRUE(Press("MainMenuExitDialogue/Card/Yes"));
    EXPECT_TRUE(e().quitRequested());
}

TEST_F(MainMenuTest, TheLinkButtonsOpenTheBrandsAddresses) {
    std::vector<std::string> opened;
    // The opener takes the place of a real browser and records the addresses. It refers to
    // `opened`, which therefore has to live as long as buttons are pressed.
    ExternalLink::SetOpener(e(), [&](const std::string& address) { opened.push_back(address); });
    auto& buttons = Only<MainMenuButtons>();
    buttons.Brand.FB_URL = "https://example.org/busline";
    buttons.FBButtonClick();
    buttons.TwitterButtonClick();  // not set: nothing opens
    buttons.RateUsButtonClick();
    buttons.PrivacyPolicyButtonPress();
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[0], "https://example.org/busline");
    EXPECT_EQ(opened[1], buttons.StoreDetailsURL + "com.busline.game");
    // LineCount compares whole lines, so a line with an address after these words is not counted.
    EXPECT_EQ(LineCount("Opening URL "), 1);
}

TEST_F(MainMenuTest, AFinishedRewardedVideoPaysAThousandCoins) {
    e().prefs().SetInt("TotalCoins", 50);
    // Just the finished result pays: 50 stays 50 after a skipped and a failed video, then 50 +
    // 1000 gives 1050.
    AdInitializer::RewardedVideoDidEnd(RewardedVideoResult::Skipped);
    AdInitializer::RewardedVideoDidEnd(RewardedVideoResult::Failed);
    EXPECT_EQ(Stored("TotalCoins"), 50);
    AdInitializer::RewardedVideoDidEnd(RewardedVideoResult::Finished);
    EXPECT_EQ(Stored("TotalCoins"), 1050);
    EXPECT_EQ(LineCount("The ad was skipped before reaching the end."), 1);
    EXPECT_EQ(LineCount("The ad was successfully shown."), 1);
    EXPECT_EQ(LineCount("The ad failed to be shown."), 1);

    // No video network yet: the free-coins button stays hidden and pays nothing.
    Step();
    EXPECT_FALSE(Shown(kCanvas + "MainMenu/FreeCoins"));
    // Called directly, because Press refuses a hidden button. The balance has to stay at 1050 even
    // so.
    handler().WatchVideoAd();
    EXPECT_EQ(Stored("TotalCoins"), 1050);
}

TEST(StoredSteeringModeTest, TheGameplaySceneDrivesWithTheStoredMode) {
    for (const ModeCase& c : {ModeCase{0, false, false}, ModeCase{1, false, true}, ModeCase{2, true, false}}) {
        SCOPED_TRACE(c.mode);
        Engine engine({.echoLog = false});
        engine.prefs().SetInt("Controls", c.mode);
        // The wheel flag starts as the opposite of what is expected, so the check passes only if
        // the component writes it. For mode 1 it goes from false to true, for modes 0 and 2 from
        // true to false.
        SteeringSettings::Of(engine).steeringWheelSteering = !c.wheel;
        // No frame is stepped before the checks, so the mode must be applied as the component is
        // added. The stored mode and the preset flag have to be in place before this line.
        engine.world().Create("Steering").AddComponent<StoredSteeringMode>();
        EXPECT_EQ(SteeringSettings::Of(engine).tiltSteering, c.tilt);
        EXPECT_EQ(SteeringSettings::Of(engine).steeringWheelSteering, c.wheel);
    }
}

}  // namespace
}  // namespace busline::test
