/*
 * Tests how a coin balance is read from the progress store, changed and shown. Wallet stores a
 * balance, builds the world objects, wires the controller to its texts and popup and runs one
 * frame; the tests then change coins and compare the store with the labels. The store is the
 * authority: it may change behind the controller between two calls.
 */
#include <gtest/gtest.h>

#include "core/Engine.h"
#include "core/World.h"
#include "frame/CoinsController.h"
#include "frame/Progress.h"
#include "ui/Text.h"

namespace busline::test {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

struct Wallet {
    Engine engine{EngineConfig{.echoLog = false}};
    CoinsController* coins = nullptr;
    Text* balance = nullptr;
    Text* change = nullptr;
    GameObject* popup = nullptr;

    explicit Wallet(int stored) {
        engine.types().Add<CoinsController>("CoinsController");
        // Stored before the component is added, because the controller reads its balance at
        // creation.
        Progress::SetTotalCoins(stored);
        popup = &engine.world().Create("popup");
        change = &popup->AddComponent<Text>();
        auto& slot = engine.world().Create("wallet");
        balance = &slot.AddComponent<Text>();
        coins = &slot.AddComponent<CoinsController>();
        coins->CoinsText = balance;
        coins->CoinsAdd_Text = change;
        coins->CoinsIncrementAnim = popup;
        engine.Tick(kFrame);
    }
};

TEST(CoinsController, ReadsTheBalanceAtCreationAndHidesThePopup) {
    Wallet w(250);
    EXPECT_EQ(w.coins->TotalCoins, 250);
    EXPECT_EQ(w.balance->text, "250");
    EXPECT_FALSE(w.popup->activeSelf());
}

TEST(CoinsController, RereadsTheStoreBeforeEachChange) {
    Wallet w(100);
    Progress::SetTotalCoins(40);  // a purchase made elsewhere
    w.coins->Add_Coins(500);
    // 40 + 500: a total kept from creation would have given 600.
    EXPECT_EQ(Progress::TotalCoins(), 540);
    EXPECT_EQ(w.change->text, "+500");
    EXPECT_TRUE(w.popup->activeSelf());

    Progress::SetTotalCoins(1000);
    w.coins->Subtract_Coins(300);
    EXPECT_EQ(Progress::TotalCoins(), 700);
    EXPECT_EQ(w.change->text, "-300");
}

TEST(CoinsController, TwoChangesInOneFrameBothReachTheStore) {
    Wallet w(10);
    // No tick between the calls: 10 + 5 + 7 must add up without a frame to settle.
    w.coins->Add_Coins(5);
    w.coins->Add_Coins(7);
    EXPECT_EQ(Progress::TotalCoins(), 22);
}

TEST(CoinsController, OverdrawStoresANegativeBalanceAndShowsTheSign) {
    Wallet w(30);
    w.coins->Subtract_Coins(50);
    EXPECT_EQ(Progress::TotalCoins(), -20);
    w.engine.Tick(kFrame);
    EXPECT_EQ(w.balance->text, "-20");
}

}  // namespace
}  // namespace busline::test
