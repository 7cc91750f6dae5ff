#include <gtest/gtest.h>

#include <string>

#include "RewardsFixture.h"
#include "gameplay/GameplayController.h"
#include "hud/InputAxes.h"
#include "passengers/ParkingController.h"
#include "passengers/PassengersDropHandler.h"
#include "rewards/TutorialEvents.h"
#include "rewards/TutorialHint.h"
#include "rewards/TutorialManager.h"
#include "ui/Text.h"

namespace busline::test {
namespace {

// A tutorial of four steps built in code, its hints as plain objects.
class TutorialTest : public RewardsTest {
protected:
    // A Ref: a tutorial that ends at its start destroys itself in that frame.
    Ref<TutorialManager> MakeTutorial(int steps = 4) {
        GameObject& root = e().world().Create("Tutorial");
        ui = &e().world().Create("TutorialUI");
        auto& tutorial = root.AddComponent<TutorialManager>();
        tutorial.TutorialUIParent = ui;
        for (int i = 0; i < steps; ++i) {
            GameObject& hint = e().world().Create("Hint " + std::to_string(i));
            hint.transform().SetParent(&ui->transform());
            hints.push_back(&hint);
            tutorial.Tutorial.push_back(TutorialHelp{.HelpGO = &hint, .Delay = 0.5f});
        }
        Ref<TutorialManager> made = tutorial;
        Step();
        return made;
    }
    // Which hints show, as a string of 0s and 1s.
    std::string Shown() {
        std::string shown;
        for (GameObject* hint : hints) shown += hint->activeSelf() ? '1' : '0';
        return shown;
    }
    void Wait(float seconds) { Step(static_cast<int>(seconds * 60.0f) + 1); }

    GameObject* ui = nullptr;
    std::vector<GameObject*> hints;
};

TEST_F(TutorialTest, StepsCompleteInOrderAndReportsOutOfOrderAreIgnored) {
    TutorialManager& tutorial = *MakeTutorial();
    EXPECT_EQ(Shown(), "0000") << "each hint waits for its delay";
    Wait(0.5f);
    EXPECT_EQ(Shown(), "1000");

    struct Report {
        int step;
        int activeAfter;
        const char* shownAfterDelay;
    };
    const Report reports[] = {
        {2, 0, "1000"},  // ahead of time: ignored
        {1, 0, "1000"},
        {0, 1, "0100"},
        {0, 1, "0100"},  // again: ignored
        {1, 2, "0010"},
    };
    for (const Report& r : reports) {
        tutorial.TutorialHelpDidCompleted(r.step);
        Wait(0.5f);
        EXPECT_EQ(tutorial.CurrentHelpToShowShownIndex, r.activeAfter) << "after a report of step " << r.step;
        EXPECT_EQ(Shown(), r.shownAfterDelay) << "after a report of step " << r.step;
    }
    EXPECT_FALSE(tutorial.finished());
}

TEST_F(TutorialTest, TheLastStepEndsItFromAnyStepAndOnlyOncePerInstall) {
    TutorialManager& tutorial = *MakeTutorial();
    Wait(0.5f);
    const Ref<GameObject> shownUi = ui;
    tutorial.TutorialHelpDidCompleted(3);
    Step();
    EXPECT_TRUE(!shownUi || shownUi->destroyPending());
    EXPECT_EQ(prefs().GetInt("TutorialShown"), 1);

    // The next time the first level starts, there is no tutorial.
    hints.clear();
    const Ref<TutorialManager> again = MakeTutorial();
    EXPECT_TRUE(!again || again->finished());
    Wait(0.5f);
    EXPECT_EQ(e().world().Find("TutorialUI"), nullptr);
}

TEST_F(TutorialTest, SkippingEndsItForGoodAndLaterLevelsHaveNone) {
    MakeTutorial()->SkipTutorial();
    EXPECT_EQ(prefs().GetInt("TutorialShown"), 1);

    Restart();
    hints.clear();
    prefs().SetInt("SelectedLevel", 3);
    const Ref<TutorialManager> later = MakeTutorial();
    EXPECT_TRUE(!later || later->finished());
}

TEST_F(TutorialTest, HintsNameTheKeysPadButtonsOrTapsThePlayerUses) {
    auto& axes = InputAxes::Of(e());
    axes.SetKeys("Door", {"E"});
    axes.SetPadButtons("Door", {"x"});
    auto& hint = e().world().Create("Hint").AddComponent<TutorialHint>();
    hint.Keys = "Press {Door} to open the door";
    hint.Pad = "Press {Door} to open the door";
    hint.Touch = "Tap the door button to open the door";
    EXPECT_EQ(hint.Wording(InputSource::Keyboard), "Press E to open the door");
    EXPECT_EQ(hint.Wording(InputSource::Gamepad), "Press X to open the door");
    EXPECT_EQ(hint.Wording(InputSource::Mouse), "Tap the door button to open the door");
    // An action nobody bound shows its name rather than nothing.
    hint.Keys = "Press {Horn}";
    EXPECT_EQ(hint.Wording(InputSource::Keyboard), "Press Horn");
    EXPECT_EQ(TutorialHint::PadButtonName("leftshoulder"), "LB");

    // A hint shown between frames (under the boarding blackout) is worded
    // for the keys at once, not left with its touch text until an update.
    GameObject& shown = e().world().Create("Shown hint");
    shown.SetActive(false);
    auto& label = shown.AddComponent<Text>();
    label.text = "Tap the door button to open the door";
    auto& late = shown.AddComponent<TutorialHint>();
    late.Keys = "Press {Door} to open the door";
    late.Touch = "Tap the door button to open the door";
    shown.SetActive(true);
    EXPECT_EQ(label.text, "Press E to open the door");
}

TEST_F(TutorialTest, TheFirstLevelsTutorialFollowsTheTripAndNotTheOrderOfReports) {
    Open("Gameplay");
    auto* tutorial = e().world().FindObjectOfType<TutorialManager>();
    ASSERT_TRUE(tutorial);
    Wait(0.5f);
    EXPECT_EQ(TextAt("Tutorial/TutorialUI/Step 1/Text").rfind("Walk to the bus door", 0), 0u);
    // Nothing of the trip has happened: the watcher reports nothing.
    Wait(2.0f);
    EXPECT_EQ(tutorial->CurrentHelpToShowShownIndex, 0);
    auto* events = e().world().FindObjectOfType<TutorialEvents>();
    ASSERT_TRUE(events);
    EXPECT_FALSE(events->Happened("Seated"));
    EXPECT_FALSE(events->Happened("DroppedOff"));
    // The skip button has a key of its own (T), as the tutorial shows while walking and driving.
    InputAxes::Of(e()).SetButton("SkipTutorial", true);
    Step();
    InputAxes::Of(e()).SetButton("SkipTutorial", false);
    Step();
    EXPECT_EQ(prefs().GetInt("TutorialShown"), 1);
    EXPECT_FALSE(RewardsTest::Shown("Tutorial/TutorialUI")) << "the hints are gone";
    EXPECT_EQ(Errors(), "");
}

TEST_F(TutorialTest, TheDropOffHintGivesWayToTheWaitOnceThePassengersGetOff) {
    Open("Gameplay");
    auto* events = e().world().FindObjectOfType<TutorialEvents>();
    auto* hub = e().world().FindObjectOfType<GameplayController>();
    ASSERT_TRUE(events && hub);
    auto* tutorial = e().world().FindObjectOfType<TutorialManager>();
    ASSERT_TRUE(tutorial && tutorial->Tutorial.size() == 9);
    const auto wording = [&](int step) { return tutorial->Tutorial[static_cast<size_t>(step)].HelpGO->GetComponent<TutorialHint>()->Keys; };
    EXPECT_EQ(wording(7), "Follow the minimap to the drop-off and park there");
    EXPECT_EQ(wording(8), "Wait while the passengers get off");
    hub->InitializeLevels();  // as when the driver takes the seat
    Wait(1.2f);
    hub->Ok_Objective();  // the level's objective, which holds the game while it shows
    LevelInfo* level = hub->selectedLevelInfo();
    ASSERT_TRUE(level && level->dropHandler());
    EXPECT_FALSE(events->Happened("AtDropOff")) << "before boarding";
    // Boarded: the drop-off's zone is armed and the bus drives on.
    level->isPassengerPicked = false;
    hub->EnableOrDisableParkingComponents();
    GameObject* zone = level->dropHandler()->ParkingController_Drop.get();
    ASSERT_TRUE(zone && zone->activeSelf());
    hub->EnableOrDisableControls(false);  // a service bay holding the bus on the way
    Step();
    EXPECT_FALSE(events->Happened("AtDropOff")) << "frozen, but not at the drop-off";
    hub->EnableOrDisableControls(true);
    // Parked in the zone until its indicator fills: the passengers get off.
    zone->GetComponent<ParkingController>()->StartTimer();
    Wait(5.2f);
    EXPECT_FALSE(zone->activeSelf());
    EXPECT_TRUE(events->Happened("AtDropOff"));
    EXPECT_FALSE(events->Happened("DroppedOff")) << "the trip is not over yet";
}

}  // namespace
}  // namespace busline::test
