/*
 * Checks which tier of gift cards a level earns, what a tier gives, and how the cards appear after
 * a level is completed. Gifts land in the stored balances and product counts, so the tests compare
 * those before and after instead of asking the tier what it drew. Random is built with fixed seeds
 * where a tier is called directly, which keeps those runs repeatable.
 */
#include <gtest/gtest.h>

#include <string>

#include "RewardsFixture.h"
#include "core/Random.h"
#include "gameplay/GameplayScreensHandler.h"
#include "rewards/RandomCardGiftGenerator.h"
#include "rewards/RandomCardTier.h"

namespace busline::test {
namespace {

class GiftCardTest : public RewardsTest {
protected:
    // Adds coins, diamonds and the four product counts into one number, so a test can tell that
    // something was given without knowing which kind was drawn.
    int GiftsHeld() {
        int held = prefs().GetInt("TotalCoins") + prefs().GetInt("TotalDiamonds");
        for (int id = 0; id < 4; ++id) held += prefs().GetInt("Product" + std::to_string(id));
        return held;
    }
    // GiveProduct keeps its default; with coins and diamonds off, a product is the one thing left
    // to draw.
    static RandomCardTier OnlyProducts(std::vector<int> ids) {
        RandomCardTier tier;
        tier.ProductIds = std::move(ids);
        tier.GiveCoins = tier.GiveDiamonds = false;
        return tier;
    }
};

TEST(GiftTiers, TheTierGrowsWithTheLevelReached) {
    struct Case {
        int level, levels, tiers, tier;
    };
    // In-range results follow level * tiers / levels in whole numbers: 3 * 3 / 10 is 0, 4 * 3 / 10
    // is 1, 7 * 3 / 10 is 2.
    const Case cases[] = {{0, 10, 3, 0}, {3, 10, 3, 0}, {4, 10, 3, 1}, {6, 10, 3, 1}, {7, 10, 3, 2}, {9, 10, 3, 2},
                          // Out-of-range stored values stay inside the list.
                          {12, 10, 3, 2}, {-1, 10, 3, 0}, {0, 0, 3, 0}, {5, 10, 0, 0}, {0, 1, 1, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(RandomCardGiftGenerator::TierForLevel(c.level, c.levels, c.tiers), c.tier)
            << "level " << c.level << " of " << c.levels << ", " << c.tiers << " tiers";
}

TEST_F(GiftCardTest, ListedValuesAreDrawnInProportion) {
    RandomCardTier tier;
    tier.Coins = {100, 100, 500};
    tier.GiveProduct = tier.GiveDiamonds = false;
    Random random(7);
    int hundreds = 0;
    const int draws = 3000;
    for (int i = 0; i < draws; ++i) {
        const int before = prefs().GetInt("TotalCoins");
        EXPECT_EQ(tier.GiveRandomGift(random).rfind("Congratulations You Have Recieved ", 0), 0u);
        hundreds += prefs().GetInt("TotalCoins") - before == 100 ? 1 : 0;
    }
    // 100 is listed twice among three values, so two draws in three should give it. The margin of
    // 0.03 is over three standard deviations for 3000 draws.
    EXPECT_NEAR(static_cast<double>(hundreds) / draws, 2.0 / 3.0, 0.03);
}

TEST_F(GiftCardTest, TiersThatCannotGiveSaySoAndChangeNothing) {
    Random random(1);
    RandomCardTier off;
    off.GiveProduct = off.GiveCoins = off.GiveDiamonds = false;
    EXPECT_EQ(off.GiveRandomGift(random), "No Gift");

    prefs().SetInt("Product3", 1);  // the shipped non-consumable, owned
    EXPECT_EQ(OnlyProducts({3}).GiveRandomGift(random), "No Gift Left");
    EXPECT_EQ(prefs().GetInt("Product3"), 1);
    EXPECT_EQ(GiftsHeld(), 1);
}

TEST_F(GiftCardTest, AnOwnedNonConsumableIsDrawnAgainUntilAGrantableOne) {
    prefs().SetInt("Product3", 1);
    Random random(3);
    // A single draw without a retry would land on the owned product about half the time, so twenty
    // rounds in a row make a lucky pass very unlikely.
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(OnlyProducts({3, 0}).GiveRandomGift(random), "Congratulations You Have Recieved Fuel Can");
    EXPECT_EQ(prefs().GetInt("Product0"), 20);
    EXPECT_EQ(prefs().GetInt("Product3"), 1);
}

TEST_F(GiftCardTest, TheCardsComeBeforeTheCompleteScreenAndGiveOnceHoweverOftenTapped) {
    prefs().SetInt("SelectedLevel", 9);
    Open("Gameplay");
    GameplayScreensHandler::LevelDidCompleted();
    Step();
    ASSERT_TRUE(Shown("GiftCards"));
    EXPECT_FALSE(Shown("ScreensCanvas/GameCompleteScreen"));
    EXPECT_FALSE(Shown("GiftCards/Done"));

    // Both buttons are fetched before the first press and pressed with no frame in between, so the
    // repeated taps arrive before the screen can take another step.
    Button* first = Find("GiftCards/Card 1")->GetComponent<Button>();
    Button* second = Find("GiftCards/Card 2")->GetComponent<Button>();
    first->Press();
    first->Press();
    second->Press();
    EXPECT_EQ(LineCount("Tier 2"), 1);
    EXPECT_EQ(TextAt("GiftCards/RandomCardResult").rfind("Congratulations You Have Recieved ", 0), 0u);
    const int held = GiftsHeld();
    EXPECT_GT(held, 0);
    EXPECT_FALSE(Shown("GiftCards/Card 1"));

    ASSERT_TRUE(Press("GiftCards/Done"));
    Step();
    EXPECT_FALSE(Shown("GiftCards"));
    EXPECT_TRUE(Shown("ScreensCanvas/GameCompleteScreen"));
    EXPECT_EQ(GiftsHeld(), held);
    EXPECT_EQ(Errors(), "");
}

}  // namespace
}  // namespace busline::test
