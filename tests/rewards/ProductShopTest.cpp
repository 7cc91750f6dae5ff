/*
 * Checks buying products with coins or diamonds, first through ProductPurchase directly and then
 * through the shop's cells and buttons. Both ways end in the same stored preferences: the two
 * balances and a count under "Product" and the id. The remaining tests cover the way into the shop
 * and back, and purchases kept over a restart. Restart() without a folder begins with empty
 * preferences, while restarting on the same folder brings the saved ones back.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "RewardsFixture.h"
#include "frame/VELMGameplaySettings.h"
#include "rewards/ProductPurchase.h"
#include "rewards/ProductUI.h"

namespace busline::test {
namespace {

const std::string kShop = "ProductPurchaseCanvas/";

// The shipped products: 0 Fuel Can (500 coins, +1), 1 Repair Kit (800 coins
// or 5 diamonds), 2 Time Bonus (10 diamonds, +3), 3 Coin Doubler (50
// diamonds, not consumable).
class ProductShopTest : public RewardsTest {
protected:
    void SetBalance(int coins, int diamonds) {
        prefs().SetInt("TotalCoins", coins);
        prefs().SetInt("TotalDiamonds", diamonds);
    }
    // at() throws on an id outside the list, so a wrong id fails the test at once.
    ProductInfo& Product(int id) { return VELMGameplaySettings::getProducts().at(static_cast<std::size_t>(id)); }
    // The cell exists once the shop scene has been opened, so this is for tests that call
    // Open("ProductPurchase") first.
    ProductUI& Cell(int id) { return static_cast<ProductUI&>(*Product(id).Product); }
    bool RunUntilScene(const std::string& scene) {
        for (int i = 0; i < 600 && e().scenes().activeSceneName() != scene; ++i) Step();
        return e().scenes().activeSceneName() == scene;
    }
};

TEST_F(ProductShopTest, PurchasesCheckThePriceKindTheBalanceAndTheConsumableRule) {
    struct Case {
        const char* what;
        int product;
        bool withCoins;
        int coins, diamonds;
        bool bought;
        int coinsAfter, diamondsAfter, countAfter;
    };
    // Besides the exact price and one below it, the rows try a currency the product has no price
    // in. That must be refused however large the balance, not treated as free. A refused purchase
    // leaves both balances and the count as they were.
    const Case cases[] = {
        {"coins equal to the price", 0, true, 500, 0, true, 0, 0, 1},
        {"one coin short", 0, true, 499, 0, false, 499, 0, 0},
        {"no diamond price", 0, false, 0, 100, false, 0, 100, 0},
        {"diamonds", 1, false, 10, 5, true, 10, 0, 1},
        {"one diamond short", 1, false, 900, 4, false, 900, 4, 0},
        {"no coin price", 2, true, 5000, 0, false, 5000, 0, 0},
        {"an amount of three", 2, false, 0, 10, true, 0, 0, 3},
        {"a non-consumable", 3, false, 0, 60, true, 0, 10, 1},
    };
    for (const Case& c : cases) {
        // Each row starts from empty preferences; otherwise the counts of earlier rows would add
        // up, and an owned non-consumable would stay owned.
        Restart();
        SetBalance(c.coins, c.diamonds);
        ProductInfo& p = Product(c.product);
        const bool bought = c.withCoins ? ProductPurchase::TryPurchaseWithCoins(p) : ProductPurchase::TryPurchaseWithDiamonds(p);
        EXPECT_EQ(bought, c.bought) << c.what;
        EXPECT_EQ(prefs().GetInt("TotalCoins"), c.coinsAfter) << c.what;
        EXPECT_EQ(prefs().GetInt("TotalDiamonds"), c.diamondsAfter) << c.what;
        EXPECT_EQ(prefs().GetInt("Product" + std::to_string(c.product)), c.countAfter) << c.what;
    }
}

TEST_F(ProductShopTest, ANonConsumableIsBoughtOnceAndAConsumableAddsUp) {
    SetBalance(0, 200);
    EXPECT_TRUE(ProductPurchase::TryPurchaseWithDiamonds(Product(3)));
    // 150 diamonds are left and the price is 50, so the refusal comes from owning the product and
    // not from the balance. The balance below shows that nothing was charged for it.
    EXPECT_FALSE(ProductPurchase::TryPurchaseWithDiamonds(Product(3)));
    EXPECT_EQ(prefs().GetInt("Product3"), 1);
    EXPECT_EQ(prefs().GetInt("TotalDiamonds"), 150);
    EXPECT_TRUE(e().log().Contains("Out 3"));

    EXPECT_TRUE(ProductPurchase::TryPurchaseWithDiamonds(Product(2)));
    EXPECT_TRUE(ProductPurchase::TryPurchaseWithDiamonds(Product(2)));
    // Two purchases of three each, paid with 2 * 10 of the remaining 150 diamonds.
    EXPECT_EQ(prefs().GetInt("Product2"), 6);
    EXPECT_EQ(prefs().GetInt("TotalDiamonds"), 130);
}

TEST_F(ProductShopTest, TheShopShowsACellPerProductAndItsButtonsBuy) {
    SetBalance(1000, 50);
    // Stored before the scene opens, so that the cell is filled in as already owned.
    prefs().SetInt("Product3", 1);
    Open("ProductPurchase");
    // Fuel Can: coins only.
    EXPECT_EQ(Cell(0).Name->text, "Fuel Can");
    EXPECT_EQ(Cell(0).Ammount->text, "1");
    EXPECT_EQ(Cell(0).ConsumablePurchasedCount->text, "0");
    EXPECT_TRUE(Cell(0).CoinPurchaseButton->gameObject().activeSelf());
    EXPECT_FALSE(Cell(0).DiamondPurchaseButton->gameObject().activeSelf());
    EXPECT_EQ(Cell(0).PriceInCoins->text, "500");
    // Repair Kit: both.
    EXPECT_TRUE(Cell(1).CoinPurchaseButton->gameObject().activeSelf());
    EXPECT_TRUE(Cell(1).DiamondPurchaseButton->gameObject().activeSelf());
    EXPECT_EQ(Cell(1).PriceInDiamonds->text, "5");
    // Coin Doubler, owned: the mark and no buy button.
    EXPECT_TRUE(Cell(3).NonConsumablePurchasedImage->activeSelf());
    EXPECT_FALSE(Cell(3).CoinPurchaseButton->gameObject().activeSelf());
    EXPECT_FALSE(Cell(3).DiamondPurchaseButton->gameObject().activeSelf());
    EXPECT_FALSE(Cell(3).ConsumablePurchasedCount->gameObject().activeSelf());
    // The label is compared exactly, spaces and spelling included.
    EXPECT_EQ(Cell(3).DebugStat->text, " Non-Consumeable ");

    Cell(0).CoinPurchaseButton->Press();
    EXPECT_EQ(prefs().GetInt("TotalCoins"), 500);
    // The cell's count is expected right after the press, with no frame stepped, whereas the
    // balance texts at the top are read after one.
    EXPECT_EQ(Cell(0).ConsumablePurchasedCount->text, "1");
    Cell(1).DiamondPurchaseButton->Press();
    EXPECT_EQ(prefs().GetInt("TotalDiamonds"), 45);
    EXPECT_EQ(prefs().GetInt("Product1"), 1);
    Step();
    EXPECT_EQ(TextAt(kShop + "Coins/Amount"), "500");
    EXPECT_EQ(TextAt(kShop + "Diamonds/Amount"), "45");
    EXPECT_EQ(Errors(), "");
}

TEST_F(ProductShopTest, FromTheMainMenuAndBackByButtonOrBackKey) {
    prefs().SetString("LastSavedTime", WallClock::Format(kMarch1));  // no daily dialog in the way
    Open("MainMenu");
    ASSERT_TRUE(Press("MainMenuCanvas/MainMenu/Shop"));
    ASSERT_TRUE(RunUntilScene("ProductPurchase"));
    EXPECT_EQ(prefs().GetString("ProductBackScene"), "MainMenu");
    Step();
    ASSERT_TRUE(Press(kShop + "Back"));
    ASSERT_TRUE(RunUntilScene("MainMenu"));

    // Opened directly this time, without the menu's Shop button, to try the key in place of the
    // button on the screen.
    Open("ProductPurchase");
    InputAxes::Of(e()).SetButton("Back", true);
    Step();
    // Released before the scene change is awaited, so the menu does not come up with Back still
    // held.
    InputAxes::Of(e()).SetButton("Back", false);
    ASSERT_TRUE(RunUntilScene("MainMenu"));
    EXPECT_EQ(Errors(), "");
}

TEST_F(ProductShopTest, APurchaseSurvivesARestart) {
    // mkdtemp fills in the XXXXXX of this string, which is why it is not const.
    std::string folder = (std::filesystem::temp_directory_path() / "busline-shop-XXXXXX").string();
    ASSERT_TRUE(mkdtemp(folder.data()));
    Restart(folder);
    SetBalance(600, 0);
    ASSERT_TRUE(ProductPurchase::TryPurchaseWithCoins(Product(0)));
    // A new engine on the same folder: the count and the 600 - 500 = 100 coins can come only from
    // what the first one saved there.
    Restart(folder);
    EXPECT_EQ(prefs().GetInt("Product0"), 1);
    EXPECT_EQ(prefs().GetInt("TotalCoins"), 100);
    // The engine is dropped before its folder is deleted, so that nothing is using the files or
    // writes them again.
    engine.reset();
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace busline::test
