/*
 * Checks which level and route buttons are open, and what picking, playing and going back store.
 * Most tests put progress into the engine's prefs, build a screen in code, and step the engine so
 * that the screen starts and applies the stored counts. The prefs therefore have to be written
 * before the step. The last tests load the shipped scene instead and drive it through its button
 * paths and the Back key.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MenuFixture.h"
#include "menus/LevelSelection.h"
#include "menus/LevelSelectionButton.h"
#include "menus/RefreshLevelNoOnStart.h"
#include "menus/RouteController.h"
#include "menus/SelectionSceneButtons.h"
#include "ui/Text.h"
#include "ui/Toggle.h"

namespace busline::test {
namespace {

// Level and route buttons built in code: each a button (and a toggle) with a
// LevelSelectionButton and a padlock child.
class LevelButtonsTest : public MenuTest {
protected:
    // The padlock starts hidden to match the new button, which is open until something locks it.
    // Open reads all the parts added here, so a button built without one of them can't be passed
    // to it.
    GameObject& LevelButton(const std::string& name, Transform* parent = nullptr) {
        GameObject& o = e().world().Create(name, parent);
        o.AddComponent<Button>();
        o.AddComponent<Toggle>();
        GameObject& padlock = e().world().Create("Lock", &o.transform());
        padlock.SetActive(false);
        o.AddComponent<LevelSelectionButton>().Lock = &padlock;
        return o;
    }
    std::vector<Ref<GameObject>> Buttons(int n) {
        std::vector<Ref<GameObject>> all;
        for (int i = 0; i < n; ++i) all.emplace_back(LevelButton("Level " + std::to_string(i)));
        return all;
    }
    // 1 for an open button, 0 for a locked one; the padlock and both controls must agree.
    static std::vector<int> Open(const std::vector<Ref<GameObject>>& buttons) {
        // The flag comes from the Button alone; the Toggle and padlock are compared with it. A
        // mismatch is reported under the button's name, and the loop carries on with the rest.
        std::vector<int> open;
        for (const auto& b : buttons) {
            const bool tappable = b->GetComponent<Button>()->interactable;
            EXPECT_EQ(b->GetComponent<Toggle>()->interactable, tappable) << b->name();
            EXPECT_EQ(b->GetComponent<LevelSelectionButton>()->Lock->activeSelf(), !tappable) << b->name();
            open.push_back(tappable ? 1 : 0);
        }
        return open;
    }
    // The expected value for Open: FirstOpen(2, 4) gives 1, 1, 0, 0. An open count above the total
    // just yields all ones.
    static std::vector<int> FirstOpen(int open, int total) {
        std::vector<int> flags(total, 0);
        for (int i = 0; i < open && i < total; ++i) flags[i] = 1;
        return flags;
    }
    LevelSelection& FixedScreen(int buttons = 10) {
        auto& screen = e().world().Create("Screen").AddComponent<LevelSelection>();
        screen.LevelButtons = Buttons(buttons);
        return screen;
    }
    // A styled screen whose style 0 parent holds `levels` buttons.
    SelectionSceneButtons& StyledScreen(int levels) {
        // Only the style parents are filled in. LevelButtons stays empty, because the screen is
        // expected to collect the children itself when it starts.
        auto& screen = e().world().Create("Screen").AddComponent<SelectionSceneButtons>();
        GameObject& style = e().world().Create("Style 0");
        GameObject& other = e().world().Create("Style 1");
        for (int i = 0; i < levels; ++i) LevelButton("Level " + std::to_string(i), &style.transform());
        screen.LevelButtonStyleParents = {&style, &other};
        return screen;
    }
    int Stored(const std::string& key) { return e().prefs().GetInt(key); }
};

TEST_F(LevelButtonsTest, AFreshStoreOpensOnlyTheFirstLevelOnBothScreens) {
    auto& fixed = FixedScreen();
    e().prefs().SetInt("TotalLevels", 10);
    auto& styled = StyledScreen(10);
    Step();
    EXPECT_EQ(Stored("UnlockedLevelsCount"), 1);
    EXPECT_EQ(Open(fixed.LevelButtons), FirstOpen(1, 10));
    EXPECT_EQ(Open(styled.LevelButtons), FirstOpen(1, 10));
    // Two screens start in this test, so the line is expected twice.
    EXPECT_EQ(LineCount("Getting Total Levels 10"), 2);
}

TEST_F(LevelButtonsTest, ThreeOpenLevelsOfTenLockTheRestWithThePadlock) {
    e().prefs().SetInt("UnlockedLevelsCount", 3);
    auto& fixed = FixedScreen();
    Step();
    EXPECT_EQ(Open(fixed.LevelButtons), FirstOpen(3, 10));
    EXPECT_EQ(Stored("UnlockedLevelsCount"), 3);
}

TEST_F(LevelButtonsTest, TheFixedScreenAlwaysCountsTenLevels) {
    e().prefs().SetInt("TotalLevels", 7);
    auto& fixed = FixedScreen();
    Step();
    EXPECT_EQ(Stored("TotalLevels"), 10);
    EXPECT_EQ(fixed.TotalLevels, 10);
}

TEST_F(LevelButtonsTest, PlayStoresThePickedLevelOrTheFirst) {
    auto& fixed = FixedScreen();
    Step();
    // A leftover 6 is in the store, but nothing was picked on this screen, so Next has to
    // overwrite it with 0. Levels are stored as zero-based indices: the later pick of 4 is the
    // fifth level.
    e().prefs().SetInt("SelectedLevel", 6);
    fixed.NextButtonPressed();
    EXPECT_EQ(Stored("SelectedLevel"), 0) << "no pick plays the first level";
    EXPECT_EQ(e().prefs().GetString("VELMSceneToLoadName"), "Gameplay");

    fixed.LevelDidSelected(4);
    fixed.NextButtonPressed();
    EXPECT_EQ(Stored("SelectedLevel"), 4);
    fixed.BackButtonPress();
    EXPECT_EQ(e().prefs().GetString("VELMSceneToLoadName"), "MainMenu");
}

// The fixed screen counts ten levels but gets eight buttons, indices 0 to 7, so index 8 is the
// first one missing. The eight that exist must still get their states.
TEST_F(LevelButtonsTest, TooFewLevelButtonsIsAnErrorNamingTheButton) {
    auto& fixed = FixedScreen(8);
    Step();
    EXPECT_EQ(Open(fixed.LevelButtons), FirstOpen(1, 8));
    EXPECT_NE(Errors().find("level button 8 is missing"), std::string::npos) << Errors();
}

TEST_F(LevelButtonsTest, TheStyledScreenShowsTheSettingsStyleAndTakesItsChildren) {
    e().prefs().SetInt("TotalLevels", 4);
    e().prefs().SetInt("UnlockedLevelsCount", 2);
    auto& styled = StyledScreen(4);
    Step();
    EXPECT_FALSE(styled.NotUsed);
    EXPECT_EQ(styled.SelectedLevelButtonStyle, 0);
    ASSERT_TRUE(styled.LevelButtonsParent);
    EXPECT_EQ(styled.LevelButtonsParent->name(), "Style 0");
    EXPECT_TRUE(styled.LevelButtonStyleParents[0]->activeSelf());
    EXPECT_FALSE(styled.LevelButtonStyleParents[1]->activeSelf());
    ASSERT_EQ(styled.LevelButtons.size(), 4u);
    EXPECT_EQ(styled.LevelButtons[3]->name(), "Level 3");
    EXPECT_EQ(Open(styled.LevelButtons), FirstOpen(2, 4));
}

TEST_F(LevelButtonsTest, AStyledScreenWithoutStylesIsLeftAsBuilt) {
    auto& styled = e().world().Create("Screen").AddComponent<SelectionSceneButtons>();
    // The list has two entries but no usable style. HasKey shows that the screen wrote nothing at
    // all, where a styled screen in use would have stored an unlocked count of 1.
    styled.LevelButtonStyleParents = {nullptr, nullptr};
    Step();
    EXPECT_TRUE(styled.NotUsed);
    EXPECT_FALSE(e().prefs().HasKey("UnlockedLevelsCount"));
    EXPECT_TRUE(styled.LevelButtons.empty());
}

TEST_F(LevelButtonsTest, RouteButtonsFollowTheSelectedStatesStoredRoutes) {
    // State 2: three routes, two open.
    e().prefs().SetInt("SelectedState", 2);
    // The state number is part of each key, so selected state 2 reads the State2 entries.
    e().prefs().SetInt("State2TotalRoutes", 3);
    e().prefs().SetInt("State2UnlockedRoutesCount", 2);
    e().prefs().SetInt("State2Route", 1);
    auto& routes = e().world().Create("Routes").AddComponent<RouteController>();
    routes.route_Btns = Buttons(3);
    Step();
    EXPECT_EQ(routes.selectedState, 2);
    EXPECT_EQ(routes.selectedRoute, 1);
    EXPECT_EQ(Open(routes.route_Btns), FirstOpen(2, 3));
}

TEST_F(LevelButtonsTest, AFreshRouteStateOpensOneRouteAndLeavesTheButtonsAsAuthored) {
    e().prefs().SetInt("SelectedState", 5);
    auto& routes = e().world().Create("Routes").AddComponent<RouteController>();
    routes.route_Btns = Buttons(2);
    // Buttons come out open, so the second is locked by hand before the step. State 5 has no
    // stored entries, and its unlocked count of 1 is written during that step.
    routes.route_Btns[1]->GetComponent<LevelSelectionButton>()->LockButton();
    Step();
    EXPECT_EQ(Stored("State5UnlockedRoutesCount"), 1);
    EXPECT_EQ(Open(routes.route_Btns), (std::vector<int>{1, 0}));
}

TEST_F(LevelButtonsTest, TheLevelLabelShowsTheStoredIndexAfterItsPrefix) {
    e().prefs().SetInt("SelectedLevel", 3);
    // The nullptr row leaves LevelPrefix at its default. The stored 3 is shown as it is, without
    // adding one.
    for (auto [prefix, shown] : std::vector<std::pair<const char*, const char*>>{{nullptr, "Level 3"}, {"Trip #", "Trip #3"}}) {
        GameObject& o = e().world().Create("Label");
        o.AddComponent<Text>();
        auto& label = o.AddComponent<RefreshLevelNoOnStart>();
        if (prefix) label.LevelPrefix = prefix;
        Step();
        EXPECT_EQ(o.GetComponent<Text>()->text, shown);
    }
}

// The shipped level selection scene.
class ShippedLevelSelectionTest : public MenuTest {};

// Names in the shipped scene count from 1 while the store counts from 0. With two levels unlocked,
// Level 2 is index 1 and can be picked, and Level 3 is the first locked one. Its refused press
// must leave the pick alone, so Play stores 1.
TEST_F(ShippedLevelSelectionTest, OnlyOpenLevelsCanBePickedAndPlayed) {
    e().prefs().SetInt("UnlockedLevelsCount", 2);
    Open("LevelSelection");
    const std::string levels = "LevelSelectionCanvas/Levels/";
    EXPECT_TRUE(Press(levels + "Level 2"));
    EXPECT_FALSE(Press(levels + "Level 3"));
    EXPECT_TRUE(Shown(levels + "Level 3/Lock"));
    ASSERT_TRUE(Press("LevelSelectionCanvas/Play"));
    EXPECT_EQ(e().prefs().GetInt("SelectedLevel"), 1);
    EXPECT_EQ(e().prefs().GetString("VELMSceneToLoadName"), "Gameplay");
    EXPECT_EQ(Errors(), "");
}

TEST_F(ShippedLevelSelectionTest, TheBackKeyGoesStraightToTheMainMenu) {
    Open("LevelSelection");
    InputAxes::Of(e()).SetButton("Back", true);
    // Records each change of scene over three frames. A stop at some other scene on the way would
    // appear as an extra entry and fail the comparison.
    std::vector<std::string> scenes{e().scenes().activeSceneName()};
    for (int i = 0; i < 3; ++i) {
        Step();
        if (scenes.back() != e().scenes().activeSceneName()) scenes.push_back(e().scenes().activeSceneName());
    }
    EXPECT_EQ(scenes, (std::vector<std::string>{"LevelSelection", "MainMenu"}));
}

}  // namespace
}  // namespace busline::test
