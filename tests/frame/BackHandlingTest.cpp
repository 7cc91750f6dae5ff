/*
 * Plays back key presses and dialog button presses against the handlers, then checks what they
 * leave behind: the dialog object, the time scale, log lines, the trail of ad hook calls and the
 * scenes passed through. An open exit dialog slows time to 0.01, and each way of closing it must
 * bring back 1. The helpers that create a handler also step one frame, so its start-up has run
 * before a test sends input.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "FrameFixture.h"
#include "ads/AdInitializer.h"
#include "core/GameObject.h"
#include "frame/BackHandler.h"
#include "frame/ExitButtonGameplayHandler.h"
#include "frame/ExitButtonMainMenuHandler.h"
#include "frame/GamePlaySceneBackHandler.h"
#include "frame/MainMenuBackHandler.h"
#include "frame/SelectionScreenBackHandler.h"
#include "hud/InputAxes.h"
#include "ui/Button.h"
#include "ui/FocusScope.h"

namespace busline::test {
namespace {

constexpr const char* kLoading = "VELMInGameLoadingAnimated";

class BackHandlingTest : public FrameTest {
protected:
    // One frame with the back key going down, and one to let it go.
    void PressBack() {
        InputAxes::Of(e()).SetButton("Back", true);
        Step();
        // The released state has to last a frame of its own. Set to false and back to true between
        // two steps it would never be sampled, and two calls would look like one held key.
        InputAxes::Of(e()).SetButton("Back", false);
        Step();
    }
    float TimeScale() { return e().clock().timeScale(); }
    bool Shown(const std::string& dialog) { return e().world().Find(dialog) != nullptr; }
    // The line numbers of `texts` in the log, in order of the texts; -1 for a missing one.
    std::vector<int> LinePositions(const std::vector<std::string>& texts) {
        std::vector<int> at;
        for (const auto& t : texts) {
            int found = -1;
            const auto& lines = e().log().lines();
            for (std::size_t i = 0; i < lines.size(); ++i) {
                // Matches the whole text and stops at the first hit, so later repeats of a line do
                // not shift its position.
                if (lines[i].text == t) {
                    found = static_cast<int>(i);
                    break;
                }
            }
            at.push_back(found);
        }
        return at;
    }
    bool InTrail(const std::string& call) {
        const auto& trail = AdInitializer::hookTrail();
        return std::find(trail.begin(), trail.end(), call) != trail.end();
    }
    // Searches only beneath the dialog's own Card child, so a button of the same name elsewhere in
    // the scene cannot be pressed by mistake.
    Button& DialogButton(GameObject& dialog, const std::string& name) {
        Transform* t = dialog.transform().Find("Card/" + name);
        EXPECT_TRUE(t) << name;
        return *t->gameObject().GetComponent<Button>();
    }

    GamePlaySceneBackHandler& GameplayHandler() {
        auto& h = e().world().Create("GameplayBack").AddComponent<GamePlaySceneBackHandler>();
        // Assigned before the step, so the handler knows its dialog by the time its first frame
        // runs. That frame also produces the start hooks that the trail test compares.
        h.ExitDialogue = {"GameplayExitDialogue"};
        Step();
        return h;
    }
    MainMenuBackHandler& MainMenuHandler() {
        auto& h = e().world().Create("MainMenuBack").AddComponent<MainMenuBackHandler>();
        h.ExitDialogue = {"MainMenuExitDialogue"};
        Step();
        return h;
    }
};

TEST_F(BackHandlingTest, BackTwiceInGameplayOpensTheDialogThenClosesIt) {
    GamePlaySceneBackHandler& handler = GameplayHandler();
    PressBack();
    ASSERT_TRUE(handler.exitDialogueInstance());
    EXPECT_TRUE(Shown("GameplayExitDialogue"));
    EXPECT_FLOAT_EQ(TimeScale(), 0.01f);
    EXPECT_EQ(LineCount("Instantiating Exit Dialogue"), 1);

    PressBack();
    EXPECT_FALSE(handler.exitDialogueInstance());
    EXPECT_FALSE(Shown("GameplayExitDialogue"));
    EXPECT_FLOAT_EQ(TimeScale(), 1.0f);
    // Both presses are logged, but the first only opens and the second only closes, hence counts
    // of 2, 1 and 1.
    EXPECT_EQ(LineCount("Escape Button Pressed"), 2);
    EXPECT_EQ(LineCount("Destroy Exit Dialogue"), 1);
    EXPECT_EQ(ErrorCount(), 0) << Errors();
}

TEST_F(BackHandlingTest, ADialogClosedByItsNoButtonIsClosedForTheBackKey) {
    GamePlaySceneBackHandler& handler = GameplayHandler();
    PressBack();
    ASSERT_TRUE(handler.exitDialogueInstance());
    DialogButton(*handler.exitDialogueInstance(), "No").Press();
    // Full speed must be back within the press itself, so it is checked before the step; the
    // dialog's removal is checked after it.
    EXPECT_FLOAT_EQ(TimeScale(), 1.0f);
    Step();
    EXPECT_FALSE(Shown("GameplayExitDialogue"));

    PressBack();
    EXPECT_TRUE(Shown("GameplayExitDialogue")) << "the next press opens a new copy";
    EXPECT_EQ(LineCount("Instantiating Exit Dialogue"), 2);
    // That line belongs to closing by the back key. Had the handler still believed its dialog open
    // after No, this press would have logged a close instead of a second opening.
    EXPECT_EQ(LineCount("Destroy Exit Dialogue"), 0);
}

TEST_F(BackHandlingTest, ClosingTheDialogOverThePauseScreenRunsTimeAtFullSpeed) {
    GamePlaySceneBackHandler& handler = GameplayHandler();
    GameObject& pause = e().world().Create("PauseScreen");
    e().clock().setTimeScale(0.01f);  // the pause screen's crawl
    PressBack();
    ASSERT_TRUE(handler.exitDialogueInstance());
    // Closing sets the scale to 1 outright. Putting back the value found on opening would give
    // 0.01 here, because the pause screen had already slowed time.
    PressBack();
    EXPECT_FLOAT_EQ(TimeScale(), 1.0f);
    EXPECT_TRUE(pause.activeSelf());
}

TEST_F(BackHandlingTest, YesInGameplayLeavesForTheMainMenuThroughLoadingWithoutPaying) {
    // Amounts chosen so that a payout or a level unlock on the way out would change them; both are
    // read again once the main menu is reached.
    e().prefs().SetInt("TotalCoins", 300);
    e().prefs().SetInt("UnlockedLevelsCount", 2);
    GamePlaySceneBackHandler& handler = GameplayHandler();
    PressBack();
    ASSERT_TRUE(handler.exitDialogueInstance());
    auto* dialog = handler.exitDialogueInstance()->GetComponent<ExitButtonGameplayHandler>();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->GameplayExitSceneName, "MainMenu");

    DialogButton(*handler.exitDialogueInstance(), "Yes").Press();
    EXPECT_FLOAT_EQ(TimeScale(), 1.0f);
    EXPECT_TRUE(InTrail("ShowBackToMainMenuScreenAdd"));
    // The predicate needs a memory: the starting scene is not the loading scene either, so without
    // the flag the run would stop before its first step.
    bool loading = false;
    const auto scenes = ScenesUntil([&] {
        loading = loading || ActiveIs(kLoading);
        return loading && !ActiveIs(kLoading);
    });
    // Guards the index below, which would wrap around on a shorter list. Counting from the end
    // also keeps the check independent of which scene was active at the start.
    ASSERT_GE(scenes.size(), 2u);
    EXPECT_EQ(scenes[scenes.size() - 2], kLoading);
    EXPECT_EQ(scenes.back(), "MainMenu");
    EXPECT_EQ(e().prefs().GetInt("TotalCoins"), 300);
    EXPECT_EQ(e().prefs().GetInt("UnlockedLevelsCount"), 2);
}

TEST_F(BackHandlingTest, TheGameplayHandlerHidesTheBannerThenReportsTheGameStart) {
    GameplayHandler();
    const auto& trail = AdInitializer::hookTrail();
    // The whole trail is compared, so an extra hook call or a changed order fails too. The
    // variable is a reference, and the calls caused by the press below appear in it as well.
    EXPECT_EQ(trail, (std::vector<std::string>{"HideBannerView", "EventDidOccur GameStart", "ShowGamePlayStartAdd"}));
    PressBack();
    Step();  // the copy's handler starts
    EXPECT_EQ(std::vector<std::string>(trail.end() - 2, trail.end()),
              (std::vector<std::string>{"ShowGameplayExitDialogueAdd", "EventDidOccur GameplayExit"}));
}

TEST_F(BackHandlingTest, TheMainMenuDialogQuitsOnYesAndClosesOnNo) {
    MainMenuBackHandler& handler = MainMenuHandler();
    // Calls the exit button's method directly, and the back key is tried later in the test, so
    // both ways of opening are covered with one handler.
    handler.GameExitButtonPressed();  // the exit button
    Step();
    ASSERT_TRUE(handler.exitDialogueInstance());
    EXPECT_FLOAT_EQ(TimeScale(), 0.01f);
    EXPECT_EQ(LineCount("Exit Dialogue"), 1);
    EXPECT_TRUE(InTrail("EventDidOccur MainMenuExit"));

    DialogButton(*handler.exitDialogueInstance(), "No").Press();
    Step();
    EXPECT_FALSE(handler.exitDialogueInstance());
    EXPECT_FLOAT_EQ(TimeScale(), 1.0f);
    EXPECT_FALSE(e().quitRequested());

    PressBack();
    ASSERT_TRUE(handler.exitDialogueInstance()) << "the back key opens it too";
    DialogButton(*handler.exitDialogueInstance(), "Yes").Press();
    // Yes only requests the quit. The engine stays alive, which is why the exit code, the log and
    // the time scale can still be read here.
    EXPECT_TRUE(e().quitRequested());
    EXPECT_EQ(e().exitCode(), 0);
    EXPECT_EQ(LineCount("Quting Application"), 1);
    EXPECT_FLOAT_EQ(TimeScale(), 1.0f);
}

// One row of the test below: the handler to add, which also labels failures, and the exact hook
// trail expected after its first frame. Any name other than "BackHandler" selects the
// SelectionScreenBackHandler branch.
struct MenuBack {
    const char* handler;
    std::vector<std::string> startHooks;
};

TEST_F(BackHandlingTest, MenusBelowTheMainMenuGoBackDirectlyWithoutTheLoadingScene) {
    const std::vector<MenuBack> cases = {
        {"BackHandler", {"ShowBannerView"}},
        {"SelectionScreenBackHandler", {"ShowBannerView", "ShowSelectionScreenEntredAd"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.handler);
        // Each row gets its own engine, so the log lines and input of the first cannot leak into
        // the second.
        UseAssets(ShippedAssets());
        ASSERT_TRUE(e().scenes().LoadSceneNow("ProductPurchase"));
        // The shop's own keyboard focus would take Back first; the handler under test is what this scene hosts.
        for (auto* scope : e().world().FindObjectsOfType<FocusScope>()) scope->setEnabled(false);
        GameObject& o = e().world().Create("Back");
        if (std::string(c.handler) == "BackHandler") {
            o.AddComponent<BackHandler>();
        } else {
            o.AddComponent<SelectionScreenBackHandler>();
        }
        Step();
        EXPECT_EQ(AdInitializer::hookTrail(), c.startHooks);
        // Held down while ScenesUntil does the stepping, in place of PressBack, so that no scene
        // change slips by before the recording starts.
        InputAxes::Of(e()).SetButton("Back", true);
        const auto scenes = ScenesUntil([&] { return ActiveIs("MainMenu"); }, 1.0);
        InputAxes::Of(e()).SetButton("Back", false);
        // The list begins with the scene active at the press, and a loading scene on the way would
        // appear as a third entry.
        EXPECT_EQ(scenes, (std::vector<std::string>{"ProductPurchase", "MainMenu"}));
        const auto at = LinePositions({"selectionscene Back1 ", "selectionscene Back 2"});
        // These two checks also prove that both lines exist: a missing first line gives -1 and
        // fails here, and a missing second one cannot exceed the first. The trailing space in the
        // first text is part of the match.
        EXPECT_GE(at[0], 0);
        EXPECT_GT(at[1], at[0]);
    }
}

}  // namespace
}  // namespace busline::test
