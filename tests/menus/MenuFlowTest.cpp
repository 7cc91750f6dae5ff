/*
 * Plays whole paths through the shipped scenes, from the splash over the main menu to gameplay, or
 * back out to the exit dialog. Stored progress and coins are set before the game starts; after
 * that the tests use button presses, the Back key and frame steps. The list of scenes passed
 * through shows that a change goes by way of the loading scene, and the stored choice and the bus
 * driven show that the menu's decisions arrived.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MenuFixture.h"
#include "gameplay/GameplayController.h"
#include "vehicle/CarController.h"

namespace busline::test {
namespace {

const std::string kMenu = "MainMenuCanvas/";

// What a player at a desktop does: every step is a button press on the
// shipped scenes, and every scene change waits for the loading scene.
class MenuFlowTest : public MenuTest {
protected:
    void StartGame() {
        // The splash has to move on to the main menu by itself. The extra step gives the menu a
        // frame before the first press.
        Open("Splash");
        ASSERT_TRUE(RunUntilScene("MainMenu"));
        Step();
    }
    // The scenes passed through until `scene` is active.
    std::vector<std::string> ScenesUntil(const std::string& scene, double maxSeconds = 10.0) {
        // The list starts with the current scene and grows when the name differs from the last
        // one, so a scene that stays for many frames appears once. Running out of time is no
        // failure here: the list just ends early and the caller's comparison fails.
        std::vector<std::string> seen{e().scenes().activeSceneName()};
        const double end = e().clock().time() + maxSeconds;
        while (!ActiveIs(scene) && e().clock().time() <= end) {
            Step();
            if (e().scenes().activeSceneName() != seen.back()) seen.push_back(e().scenes().activeSceneName());
        }
        return seen;
    }
    std::string DrivenModel() {
        auto* hub = e().world().FindObjectOfType<GameplayController>();
        // A missing hub, bus or controller gives a text in place of a model name, so the
        // comparison fails with a readable reason instead of a crash.
        if (!hub || !hub->currentVehicle) return "no bus";
        auto* car = hub->currentVehicle->GetComponent<CarController>();
        return car ? car->model.name : "no car";
    }
};

TEST_F(MenuFlowTest, FromTheSplashThroughTheMenusToTheChosenLevel) {
    e().prefs().SetInt("UnlockedLevelsCount", 3);
    StartGame();
    ASSERT_TRUE(Press(kMenu + "MainMenu/Play"));
    ASSERT_TRUE(Press(kMenu + "VehicleSelection/Card/CarMenu/Select"));
    ASSERT_TRUE(Press(kMenu + "LevelSelection/Level Picker"));
    EXPECT_EQ(ScenesUntil("LevelSelection"), (std::vector<std::string>{"MainMenu", "VELMInGameLoadingAnimated", "LevelSelection"}));
    Step();
    ASSERT_TRUE(Press("LevelSelectionCanvas/Levels/Level 3"));
    ASSERT_TRUE(Press("LevelSelectionCanvas/Play"));
    EXPECT_EQ(ScenesUntil("Gameplay"), (std::vector<std::string>{"LevelSelection", "VELMInGameLoadingAnimated", "Gameplay"}));
    Step();
    // The stored level counts from 0, so the button "Level 3" stores 2.
    EXPECT_EQ(e().prefs().GetInt("SelectedLevel"), 2);
    EXPECT_EQ(DrivenModel(), "CityBus");
    EXPECT_EQ(Errors(), "");
}

TEST_F(MenuFlowTest, TheRouteChoiceDrivesTheBusBoughtInTheShowroom) {
    e().prefs().SetInt("TotalCoins", 5000);
    StartGame();
    ASSERT_TRUE(Press(kMenu + "MainMenu/Play"));
    ASSERT_TRUE(Press(kMenu + "VehicleSelection/Next"));
    ASSERT_TRUE(Press(kMenu + "VehicleSelection/Card/Buy"));
    ASSERT_TRUE(Press(kMenu + "VehicleSelection/Card/CarMenu/Select"));
    ASSERT_TRUE(Press(kMenu + "LevelSelection/City Loop"));
    EXPECT_EQ(ScenesUntil("Gameplay"), (std::vector<std::string>{"MainMenu", "VELMInGameLoadingAnimated", "Gameplay"}));
    Step();
    EXPECT_EQ(e().prefs().GetInt("SelectedState"), 0);
    // The bought Coach has to be driven, not the CityBus that the test above gets without a
    // purchase.
    EXPECT_EQ(DrivenModel(), "Coach");
    EXPECT_EQ(Errors(), "");
}

TEST_F(MenuFlowTest, BackFromTheLevelScreenAndOutOfTheGame) {
    e().prefs().SetInt("UnlockedLevelsCount", 2);  // a trip made: the rating prompt may ask
    StartGame();
    ASSERT_TRUE(Press(kMenu + "MainMenu/Play"));
    ASSERT_TRUE(Press(kMenu + "VehicleSelection/Card/CarMenu/Select"));
    ASSERT_TRUE(Press(kMenu + "LevelSelection/Level Picker"));
    ASSERT_TRUE(RunUntilScene("LevelSelection"));
    Step();
    ASSERT_TRUE(Press("LevelSelectionCanvas/Back"));
    EXPECT_EQ(ScenesUntil("MainMenu"), (std::vector<std::string>{"LevelSelection", "VELMInGameLoadingAnimated", "MainMenu"}));
    Step();
    // The splash led to the first main menu, and this return opens the second, which is a start at
    // which the prompt is due.
    ASSERT_TRUE(Shown("MainMenuCanvas/RateUsDialogue")) << "the second main menu of a run asks for a rating";
    PressBack();
    EXPECT_FALSE(Shown("MainMenuCanvas/RateUsDialogue")) << "Back closes the prompt first";
    // With the prompt gone the menu panel is on top, so this second Back opens the exit dialog.
    PressBack();
    ASSERT_TRUE(Press("MainMenuExitDialogue/Card/Yes"));
    EXPECT_TRUE(e().quitRequested());
}

}  // namespace
}  // namespace busline::test
