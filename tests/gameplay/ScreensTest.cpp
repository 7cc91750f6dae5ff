/*
 * Checks how the handler opens and closes the pause, complete, failed and gift card screens, what
 * that does to the clock's speed, and how its buttons leave for another scene. The fixture builds
 * a world of named objects with one handler and runs a single frame, so the handler has started
 * before a test body runs. Tests then drive it by direct calls, static calls or a message, and
 * read back the active flags, clock, log, preferences and Progress counters. Tests that depend on
 * level counts set them first, since Progress is reached through static calls and not through the
 * fixture.
 */
#include <gtest/gtest.h>

#include <functional>

#include "core/Engine.h"
#include "core/World.h"
#include "frame/Progress.h"
#include "gameplay/GameplayScreensHandler.h"
#include "gameplay/GameplayTypes.h"
#include "ui/Text.h"

namespace busline::test {
namespace {

// The three screens found by their names, a gift card screen, the handler.
class ScreensTest : public ::testing::Test {
protected:
    // The three screens exist before the handler starts, so its lookup by name can succeed. The
    // card is different: it is handed over and hidden here by hand.
    ScreensTest() {
        RegisterGameplayTypes(engine.types());
        pause = &engine.world().Create("PauseScreen");
        complete = &engine.world().Create("GameCompleteScreen");
        failed = &engine.world().Create("GameFailScreen");
        card = &engine.world().Create("Gift cards");
        card->SetActive(false);
        handler = &engine.world().Create("Screens").AddComponent<GameplayScreensHandler>();
        handler->RandomCardScreen = card;
        engine.Tick(1.0f / 60.0f);
    }
    float timeScale() { return engine.clock().timeScale(); }

    // Owns the world and with it the objects the pointers below refer to, so these are valid only
    // while it lives. GoogleTest builds a new fixture for each test, so no screen state carries
    // over.
    Engine engine{EngineConfig{.echoLog = false}};
    GameObject *pause, *complete, *failed, *card;
    GameplayScreensHandler* handler;
};

TEST_F(ScreensTest, ScreensLeftUnsetAreFoundByNameAndHiddenAtStart) {
    EXPECT_EQ(handler->PauseScreen.get(), pause);
    EXPECT_EQ(handler->GCScreen.get(), complete);
    EXPECT_EQ(handler->GFScreen.get(), failed);
    EXPECT_FALSE(pause->activeSelf() || complete->activeSelf() || failed->activeSelf());
    EXPECT_EQ(GameplayScreensHandler::Instance(), handler);
}

TEST_F(ScreensTest, PauseCrawlsAndResumeRestores) {
    handler->PauseButtonPressed();
    // The second press must neither toggle the screen shut nor slow the clock again from 0.01.
    handler->PauseButtonPressed();
    EXPECT_TRUE(pause->activeSelf());
    EXPECT_FLOAT_EQ(timeScale(), 0.01f);
    handler->ResumeButtonPressed();
    EXPECT_FALSE(pause->activeSelf());
    EXPECT_FLOAT_EQ(timeScale(), 1.0f);
    // With the pause screen already hidden, a half speed shows that resume sets 1 and does not
    // depend on a screen being open.
    engine.clock().setTimeScale(0.5f);
    handler->ResumeButtonPressed();
    EXPECT_FLOAT_EQ(timeScale(), 1.0f) << "resume with nothing shown only restores the speed";
}

// The first call raises the count from 1 to 2. The second finds the complete screen active and
// leaves it at 2, so a finish reported twice does not open a third level.
TEST_F(ScreensTest, CompletingTheHighestOpenLevelUnlocksTheNextOnce) {
    Progress::SetTotalLevels(5);
    Progress::SetUnlockedLevelsCount(1);
    GameplayScreensHandler::LevelDidCompleted();
    EXPECT_TRUE(complete->activeSelf());
    EXPECT_FLOAT_EQ(timeScale(), 0.01f);
    EXPECT_EQ(Progress::UnlockedLevelsCount(), 2);
    GameplayScreensHandler::LevelDidCompleted();
    EXPECT_EQ(Progress::UnlockedLevelsCount(), 2) << "the screen is already shown";
}

// Completion takes two steps here. LevelDidCompleted opens only the card and the count stays 1;
// GiftDidGivenNonStatic then closes the card, opens the complete screen and does the unlocking.
TEST_F(ScreensTest, TheGiftCardComesFirstWhenTheSceneAsks) {
    Progress::SetTotalLevels(5);
    Progress::SetUnlockedLevelsCount(1);
    handler->GiveCardOnLevelComplete = true;
    GameplayScreensHandler::LevelDidCompleted();
    EXPECT_TRUE(card->activeSelf());
    EXPECT_FALSE(complete->activeSelf());
    EXPECT_EQ(Progress::UnlockedLevelsCount(), 1);
    handler->GiftDidGivenNonStatic();
    EXPECT_FALSE(card->activeSelf());
    EXPECT_TRUE(complete->activeSelf());
    EXPECT_EQ(Progress::UnlockedLevelsCount(), 2);
    EXPECT_TRUE(engine.log().Contains("Gift Did Given Non Static"));
}

TEST_F(ScreensTest, TwoFailuresInOneFrameShowTheFailedScreenOnceWithTheFirstCause) {
    auto& reason = failed->AddComponent<Text>();
    handler->FailReason = &reason;
    GameplayScreensHandler::LevelDidFailed(FailureCause::OutOfFuel);
    // Full speed set by hand serves as a marker: if the second failure ran the opening steps again
    // and slowed the clock, the last check would see it.
    engine.clock().setTimeScale(1.0f);
    GameplayScreensHandler::LevelDidFailed(FailureCause::Wrecked);
    EXPECT_TRUE(failed->activeSelf());
    EXPECT_EQ(handler->failure(), FailureCause::OutOfFuel);
    EXPECT_NE(reason.text.find("fuel"), std::string::npos) << reason.text;
    EXPECT_FLOAT_EQ(timeScale(), 1.0f) << "the second cause changes nothing";
}

TEST_F(ScreensTest, TheFailedScreenNamesEachCauseInPlainWords) {
    struct Case {
        FailureCause cause;
        const char* words;
    };
    // The words are fragments looked up inside the full text, so the wording around them may
    // change without breaking a case.
    const Case cases[] = {
        {FailureCause::OffRoad, "left the road"},   {FailureCause::Wrecked, "wrecked"},
        {FailureCause::OutOfFuel, "out of fuel"},   {FailureCause::TooTired, "too tired"},
        {FailureCause::TimeUp, "Time's up"},
    };
    auto& reason = failed->AddComponent<Text>();
    handler->FailReason = &reason;
    for (const Case& c : cases) {
        // A failed screen that is already shown ignores further causes, so without hiding it the
        // text would stay at the first case's words.
        failed->SetActive(false);
        // As a scene binding would send it: the cause by its number.
        handler->gameObject().SendMessage("LevelDidFailedNonStatic", static_cast<int>(c.cause));
        EXPECT_TRUE(failed->activeSelf()) << c.words;
        EXPECT_NE(reason.text.find(c.words), std::string::npos) << reason.text;
        EXPECT_TRUE(engine.log().Contains("level failed: " + std::string(FailureName(c.cause))));
    }
}

TEST_F(ScreensTest, ButtonsLeaveThroughTheLoadingScene) {
    struct Case {
        // A pointer to member lets one loop press different buttons; std::invoke below calls it on
        // the handler.
        void (GameplayScreensHandler::*press)();
        int selectedBefore, selectedAfter;
        const char* scene;
    };
    // The selection counts from 0, so with three levels 2 is the last: Next goes from 1 to 2, but
    // from 2 it stays at 2.
    Progress::SetTotalLevels(3);
    const Case cases[] = {
        {&GameplayScreensHandler::RestartButtonPressed, 1, 1, "Gameplay"},
        {&GameplayScreensHandler::NextLevelButtonPressed, 1, 2, "Gameplay"},
        {&GameplayScreensHandler::NextLevelButtonPressed, 2, 2, "Gameplay"},  // the last level is replayed
        {&GameplayScreensHandler::HomeButtonPressed, 1, 1, "LevelSelection"},
    };
    for (const Case& c : cases) {
        Progress::SetSelectedLevel(c.selectedBefore);
        // Starts at the crawl an open screen leaves behind, so the 1 checked below has to come
        // from the button.
        engine.clock().setTimeScale(0.01f);
        std::invoke(c.press, *handler);
        EXPECT_EQ(Progress::SelectedLevel(), c.selectedAfter) << c.scene;
        // No frame runs after the press, so the target is read from the preference that holds its
        // name and not from a loaded scene.
        EXPECT_EQ(engine.prefs().GetString("VELMSceneToLoadName"), c.scene);
        EXPECT_FLOAT_EQ(timeScale(), 1.0f);
    }
}

}  // namespace
}  // namespace busline::test
