/*
 * Checks the small HUD components and their formatting helpers, with no scene file loaded. A
 * component test builds its own Engine, creates objects in its world, wires the fields by hand and
 * reads back text, sprite name, alpha or active state. Where the result depends on per-frame work,
 * the engine is ticked between the change and the check; direct calls are checked straight away.
 * The static formatters for distance and gear need no engine at all.
 */
#include <gtest/gtest.h>

#include <optional>

#include "core/Engine.h"
#include "core/World.h"
#include "frame/Progress.h"
#include "gameplay/BlackOutController.h"
#include "gameplay/CoinsDiamondsDisplayCount.h"
#include "gameplay/GameplayTypes.h"
#include "gameplay/HiddenUnderDialogs.h"
#include "gameplay/InfoDisplay.h"
#include "gameplay/RouteGuide.h"
#include "gameplay/Speedometer.h"
#include "ui/CanvasGroup.h"
#include "ui/FocusScope.h"
#include "ui/Image.h"
#include "ui/Text.h"

namespace busline::test {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// The asset pointer stays null because the tests tell icons apart by name alone.
AssetRef<Sprite> Named(const char* name) { return AssetRef<Sprite>{name, nullptr}; }

// The raw pointers refer to objects living in the engine's world, so they are good only as long as
// this struct is.
struct InfoWorld {
    Engine engine{EngineConfig{.echoLog = false}};
    InfoDisplay* info = nullptr;
    Image* feelings = nullptr;
    Text* popup = nullptr;
    GameObject* anim = nullptr;

    InfoWorld() {
        RegisterGameplayTypes(engine.types());
        anim = &engine.world().Create("xp-anim");
        popup = &anim->AddComponent<Text>();
        auto& hud = engine.world().Create("info");
        feelings = &hud.AddComponent<Image>();
        info = &hud.AddComponent<InfoDisplay>();
        info->XpAnim = anim;
        info->Feelings = feelings;
        info->Happy = Named("happy");
        info->Sad = Named("sad");
        info->Angry = Named("angry");
        // The fields have to be wired before this tick: nothing here switches the popup off, so
        // the display itself hides it through XpAnim on its first frame.
        engine.Tick(kFrame);
    }
};

TEST(InfoDisplay, StartsAtHundredWithThePopupHidden) {
    InfoWorld w;
    EXPECT_EQ(w.info->XpValue, 100);
    EXPECT_FALSE(w.anim->activeSelf());
}

TEST(InfoDisplay, AddShowsTheGainAndMinusFloorsAtZero) {
    InfoWorld w;
    w.info->Add_Xp(100);
    EXPECT_EQ(w.info->XpValue, 200);
    EXPECT_TRUE(w.anim->activeSelf());
    EXPECT_EQ(w.popup->text, "+ 100");
    EXPECT_EQ(w.feelings->sprite.name, "happy");

    // 200 - 250 would be -50; the value stops at 0, which also falls in the angry band.
    w.info->Minus_Xp(250);
    EXPECT_EQ(w.info->XpValue, 0);
    EXPECT_EQ(w.feelings->sprite.name, "angry");
}

TEST(InfoDisplay, FeelingsThresholds) {
    // Each border is tried from both sides: 90 and up is happy, 50 to 89 sad, below 50 angry.
    const std::pair<int, const char*> cases[] = {{90, "happy"}, {89, "sad"}, {50, "sad"}, {49, "angry"}, {0, "angry"}};
    InfoWorld w;
    for (auto [xp, icon] : cases) {
        w.info->XpValue = xp;
        w.info->CheckMoodSwings();
        EXPECT_EQ(w.feelings->sprite.name, icon) << xp;
    }
}

TEST(InfoDisplay, GameOverShowsAngryAndZeroes) {
    InfoWorld w;
    w.info->GameOverInfoDisplay();
    EXPECT_EQ(w.info->XpValue, 0);
    EXPECT_EQ(w.feelings->sprite.name, "angry");
}

TEST(InfoDisplay, DistanceReadsWholeKilometresTruncated) {
    InfoWorld w;
    Text& readout = w.engine.world().Create("distance").AddComponent<Text>();
    w.info->distanceText = &readout;
    w.info->CalculateDistance({0, 0, 0}, {0, 0, 999});
    EXPECT_EQ(readout.text, "0 Km");
    // 3900 m gives 3, where rounding would give 4. RouteGuide::FormatDistance differs: it rounds.
    w.info->CalculateDistance({0, 0, 0}, {3900, 0, 0});
    EXPECT_EQ(readout.text, "3 Km");
}

TEST(CoinsDiamondsDisplayCount, ShowsOnlyTheCountersItHas) {
    Engine engine{EngineConfig{.echoLog = false}};
    RegisterGameplayTypes(engine.types());
    Progress::SetTotalCoins(-12);
    Progress::SetTotalDiamonds(7);
    auto& screen = engine.world().Create("menu");
    Text& coins = screen.AddComponent<Text>();
    // Only the coins field is set, so the tick also has to cope with a missing diamonds counter.
    // The negative total is shown as it is, not raised to zero.
    screen.AddComponent<CoinsDiamondsDisplayCount>().CoinsCountDisplay = &coins;
    engine.Tick(kFrame);
    EXPECT_EQ(coins.text, "-12");
}

TEST(BlackOutController, HidesItsOwnObject) {
    Engine engine{EngineConfig{.echoLog = false}};
    auto& overlay = engine.world().Create("blackout");
    // No tick follows, so the object must go inactive within the call itself.
    overlay.AddComponent<BlackOutController>().HideBlackOUT();
    EXPECT_FALSE(overlay.activeSelf());
}

}  // namespace
}  // namespace busline::test

namespace busline::test {
namespace {

TEST(TripReadouts, DistanceReadsInMetresBelowAKilometreAndGearAsTheBoxHasIt) {
    // Metres round to the nearest ten, and the unit follows the rounded figure: 994 gives 990 m,
    // but 996 would round to 1000 and so reads 1.0 Km. Negative distances read as zero.
    const std::pair<float, const char*> distances[] = {
        {0.0f, "0 m"}, {4.0f, "0 m"}, {846.0f, "850 m"}, {994.0f, "990 m"}, {996.0f, "1.0 Km"},
        {1234.0f, "1.2 Km"}, {15049.0f, "15.0 Km"}, {-3.0f, "0 m"},
    };
    for (auto [metres, text] : distances) EXPECT_EQ(RouteGuide::FormatDistance(metres), text) << metres;
    // Overrunning a stop by a few metres must not read the lane route round the block.
    struct Shown {
        float straight;
        std::optional<float> route;
        float expected;
    };
    // Close to the stop the straight line wins, farther off the route does; the switch lies
    // somewhere between 49 and 60 m. With no route the straight distance is used at any range.
    for (const Shown c : {Shown{8.0f, 1340.0f, 8.0f}, Shown{49.0f, 900.0f, 49.0f}, Shown{60.0f, 380.0f, 380.0f},
                          Shown{300.0f, std::nullopt, 300.0f}, Shown{20.0f, std::nullopt, 20.0f}})
        EXPECT_EQ(RouteGuide::ShownMetres(c.straight, c.route), c.expected) << c.straight;
    struct Gear {
        int gear;
        bool running;
        const char* label;
    };
    // A stopped engine shows a dash even with third gear selected.
    for (const Gear g : {Gear{1, true, "D1"}, Gear{4, true, "D4"}, Gear{0, true, "N"}, Gear{-1, true, "R"}, Gear{3, false, "-"}})
        EXPECT_EQ(Speedometer::GearLabel(g.gear, g.running), g.label) << g.gear;
}

TEST(HiddenUnderDialogs, TheHintsLeaveWhileADialogHasTheFocusAndComeBackAfter) {
    Engine engine{EngineConfig{.echoLog = false}};
    RegisterGameplayTypes(engine.types());
    auto& hints = engine.world().Create("hints");
    auto& group = hints.AddComponent<CanvasGroup>();
    auto& hider = hints.AddComponent<HiddenUnderDialogs>();
    auto& dialog = engine.world().Create("dialog");
    // Switched off before it gets its FocusScope, so the first tick sees no dialog holding the
    // focus.
    dialog.SetActive(false);
    dialog.AddComponent<FocusScope>();
    engine.Tick(kFrame);
    EXPECT_FALSE(hider.hidden());
    EXPECT_EQ(group.alpha(), 1.0f);

    dialog.SetActive(true);
    engine.Tick(kFrame);
    EXPECT_TRUE(hider.hidden());
    EXPECT_EQ(group.alpha(), 0.0f);
    // Alpha alone would leave invisible hints catching clicks meant for the dialog.
    EXPECT_FALSE(group.blocksRaycasts);

    dialog.SetActive(false);
    engine.Tick(kFrame);
    EXPECT_FALSE(hider.hidden());
    EXPECT_EQ(group.alpha(), 1.0f);
    EXPECT_TRUE(group.blocksRaycasts);
}

}  // namespace
}  // namespace busline::test
