/*
 * Checks that product records and the preference store agree on purchase counts. A grant writes
 * the new count under "Product" plus the id, and reading the product list refreshes the records
 * from the store. The fixture's settings file has one non-consumable that adds 1 and one
 * consumable that adds 5, and a recording view takes the place of the on-screen entry.
 */
#include <gtest/gtest.h>

#include <climits>

#include "FrameFixture.h"
#include "frame/ProductInfo.h"
#include "frame/VELMGameplaySettings.h"

namespace busline::test {
namespace {

class RecordingEntry : public ProductEntryView {
public:
    void Show(const ProductInfo& product) override {
        ++shown;
        lastCount = product.PurchasedCount;
    }
    int shown = 0;
    // Starts at -1 so that a view never shown differs from one shown a count of 0.
    int lastCount = -1;
};

class ProductInfoTest : public FrameTest {
protected:
    ProductInfoTest() {
        assets.Write("settings/GameplaySettings.json", R"({"Products": [
            {"ProductId": 0, "ProductName": "Coin Doubler", "Consumeable": false, "AmmountToAddWhenPurchased": 1},
            {"ProductId": 1, "ProductName": "Fuel Can", "Consumeable": true, "AmmountToAddWhenPurchased": 5}]})");
        UseAssets(assets.path());
    }
    ScratchFolder assets;
};

TEST_F(ProductInfoTest, ANonConsumableIsGrantedOnceOnly) {
    // A reference, not a copy: the grant has to change the same record that is asked again below.
    ProductInfo& doubler = VELMGameplaySettings::getProducts()[0];
    EXPECT_TRUE(doubler.CanPurchase());
    doubler.UpdatePurchase();
    EXPECT_EQ(e().prefs().GetInt("Product0"), 1);
    EXPECT_TRUE(e().log().Contains("Updating Product Product0 1"));

    EXPECT_FALSE(doubler.CanPurchase());
    // Exactly one line: the first CanPurchase succeeded and must have stayed silent, and only the
    // refusal is logged.
    EXPECT_EQ(LineCount("Non-Consumable Already Purchased, Cannot Purchase More"), 1);
}

TEST_F(ProductInfoTest, TwoGrantsOfAConsumableAddUp) {
    ProductInfo& fuel = VELMGameplaySettings::getProducts()[1];
    fuel.UpdatePurchase();
    EXPECT_TRUE(fuel.CanPurchase());
    fuel.UpdatePurchase();
    EXPECT_EQ(e().prefs().GetInt("Product1"), 10);
    EXPECT_TRUE(e().log().Contains("Updating Product Product1 10"));
    EXPECT_EQ(LineCount("Non-Consumable Already Purchased, Cannot Purchase More"), 0);
}

TEST_F(ProductInfoTest, TheListIsRefreshedFromTheStoreOnEveryRead) {
    // Another screen (daily reward, gift card) wrote the count directly.
    e().prefs().SetInt("Product0", 1);
    e().prefs().SetInt("Product1", 15);
    auto& products = VELMGameplaySettings::getProducts();
    EXPECT_EQ(products[0].PurchasedCount, 1);
    EXPECT_EQ(products[1].PurchasedCount, 15);
    EXPECT_FALSE(products[0].CanPurchase()) << "owned through the store, not through this record";

    // The grant builds on the refreshed count, 15 + 5 = 20, and the list is read anew to show that
    // the result outlasts this reference.
    products[1].UpdatePurchase();
    EXPECT_EQ(VELMGameplaySettings::getProducts()[1].PurchasedCount, 20) << "grants land in the engine's copy";
}

TEST_F(ProductInfoTest, AGrantAddsToWhatTheStoreHoldsAndSaturates) {
    struct Case {
        const char* what;
        int stored, recordSaw, expected;
    };
    // In the second row the store holds 7 while the record still says 0, and 7 + 5 = 12 shows that
    // the store is the base of the sum. In the third, adding 5 to INT_MAX - 2 would overflow, so
    // the count stops at INT_MAX.
    const Case cases[] = {
        {"in step", 3, 3, 8},
        {"the store moved on since the record read it", 7, 0, 12},
        {"at the limit", INT_MAX - 2, INT_MAX - 2, INT_MAX},
    };
    ProductInfo& fuel = VELMGameplaySettings::getProducts()[1];  // adds 5
    for (const Case& c : cases) {
        e().prefs().SetInt("Product1", c.stored);
        // Written straight into the record, with no getProducts call afterwards, because that
        // would refresh it and undo the mismatch.
        fuel.PurchasedCount = c.recordSaw;
        fuel.UpdatePurchase();
        EXPECT_EQ(e().prefs().GetInt("Product1"), c.expected) << c.what;
        EXPECT_EQ(fuel.PurchasedCount, c.expected) << c.what;
    }
}

TEST_F(ProductInfoTest, TheOnScreenEntryFollowsGrantsAndMayGoAway) {
    auto& view = e().world().Create("FuelEntry").AddComponent<RecordingEntry>();
    ProductInfo& fuel = VELMGameplaySettings::getProducts()[1];
    fuel.Product = &view;
    e().prefs().SetInt("Product1", 3);
    // Init takes the count from the store and shows it at once, so the view sees 3 before any
    // grant.
    fuel.Init();
    EXPECT_EQ(view.shown, 1);
    EXPECT_EQ(view.lastCount, 3);
    fuel.UpdatePurchase();
    EXPECT_EQ(view.lastCount, 8);

    // The shop scene closes; the settings outlive it.
    e().world().Destroy(view.gameObject());
    Step();
    // The record was never told that its entry is gone. The grant must still reach the store,
    // giving 3 + 5 + 5 = 13.
    fuel.UpdatePurchase();
    EXPECT_EQ(e().prefs().GetInt("Product1"), 13);
}

}  // namespace
}  // namespace busline::test
