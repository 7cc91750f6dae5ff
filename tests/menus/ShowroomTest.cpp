/*
 * Checks browsing, buying and selecting vehicles, first on a showroom built in code and then on
 * the shipped one. In the built showroom a test calls Build, sets the stored coins or selection,
 * and then calls Enter, whose frame makes the controller read them. Stepping and buying go through
 * the controller, and the outcome is read from the visible objects and the prefs. A separate table
 * test covers how a lock is decided, and the shipped scene is checked for its vehicle order, its
 * prices and a purchase made by button presses.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MenuFixture.h"
#include "menus/VehicleLockController.h"
#include "menus/VehicleSpecifications.h"
#include "menus/VehiclesController.h"
#include "ui/Slider.h"
#include "ui/Text.h"

namespace busline::test {
namespace {

struct ShowroomVehicle {
    int price;
    bool islocked;
    float speed;
};

// A showroom built in code: vehicles with the given prices (ownership keys
// "Bus0", "Bus1" ...), the lock panel objects and the three bars.
class ShowroomTest : public MenuTest {
protected:
    void Build(const std::vector<ShowroomVehicle>& vehicles) {
        World& world = e().world();
        controller = &world.Create("Showroom").AddComponent<VehiclesController>();
        for (std::size_t i = 0; i < vehicles.size(); ++i) {
            GameObject& v = world.Create("Vehicle " + std::to_string(i));
            auto& lock = v.AddComponent<VehicleLockController>();
            lock.price = vehicles[i].price;
            lock.islocked = vehicles[i].islocked;
            lock.prefix = "Bus";
            lock.id = static_cast<int>(i);
            // The component was added before its fields were filled in, so the lock is worked out
            // again here from the price, the scene value and the ownership key, such as "Bus1" for
            // the second vehicle.
            lock.Unlock();  // as at its creation with these scene values
            v.AddComponent<VehicleSpecifications>().speedPower = vehicles[i].speed;
            controller->Vehicles.emplace_back(v);
        }
        // Pairs a controller field with an object name, so that one loop creates each object and
        // stores it in its field. A new object field of the controller can be added as one more
        // row.
        for (auto [field, name] : std::vector<std::pair<Ref<GameObject> VehiclesController::*, const char*>>{
                 {&VehiclesController::LockIcon, "LockIcon"},
                 {&VehiclesController::CarMenu, "CarMenu"},
                 {&VehiclesController::PurchaseButton, "PurchaseButton"},
                 {&VehiclesController::NotEnoughCoinsDialog, "NotEnoughCoins"},
                 {&VehiclesController::BlackOut, "BlackOut"},
                 {&VehiclesController::NextBtn, "Next"},
                 {&VehiclesController::PrevBtn, "Previous"}}) {
            GameObject& o = world.Create(name);
            controller->*field = &o;
        }
        // Both start hidden, so a test that finds one of them active knows that the controller has
        // shown it.
        controller->NotEnoughCoinsDialog->SetActive(false);
        controller->BlackOut->SetActive(false);
        controller->VehiclePrice = &world.Create("Price").AddComponent<Text>();
        for (Ref<Slider> VehiclesController::*bar : {&VehiclesController::SpeedPower, &VehiclesController::BrakesPower,
                                                     &VehiclesController::HandlingPower}) {
            auto& slider = world.Create("Bar").AddComponent<Slider>();
            // The range has to hold the powers used in the tests, which go up to 90, so that the
            // bar's value can be compared with the power itself.
            slider.maxValue = 100.0f;
            controller->*bar = &slider;
        }
    }
    void Enter() { Step(); }  // the panel's first enabling

    // Gives the position of the active vehicle, or -1 if none is active; a second active one fails
    // the test. Within this fixture the name hides the base class's Shown, which takes a path.
    int Shown() const {
        int shown = -1;
        for (std::size_t i = 0; i < controller->Vehicles.size(); ++i) {
            if (controller->Vehicles[i]->activeSelf()) {
                EXPECT_EQ(shown, -1) << "one vehicle at a time";
                shown = static_cast<int>(i);
            }
        }
        return shown;
    }
    std::string Price() const { return controller->VehiclePrice->text; }
    // The lock panel as a whole: padlock and buy button, or the menu for an owned bus.
    bool Locked() const { return Panel() == std::vector<bool>{true, true, false}; }
    // Locked and Owned each ask for one exact combination, so a half-updated panel is neither.
    // Testing for Owned is therefore stronger than testing for not Locked.
    bool Owned() const { return Panel() == std::vector<bool>{false, false, true}; }
    std::vector<bool> Panel() const {
        return {controller->LockIcon->activeSelf(), controller->PurchaseButton->activeSelf(), controller->CarMenu->activeSelf()};
    }
    int Stored(const std::string& key) { return e().prefs().GetInt(key); }

    // Null until Build has run. The component belongs to the engine's world, so the fixture does
    // not delete it.
    VehiclesController* controller = nullptr;
};

TEST_F(ShowroomTest, AFreeVehicleIsShownForSelectionAndSelectedAtOnce) {
    Build({{0, false, 40}, {1500, true, 90}});
    e().prefs().SetInt("SelectedVehicle", 0);
    Enter();
    EXPECT_EQ(Shown(), 0);
    EXPECT_EQ(Price(), "Select");
    EXPECT_TRUE(Owned());
    EXPECT_FLOAT_EQ(controller->SpeedPower->value(), 40.0f);
    EXPECT_EQ(Stored("SelectedVehicle"), 0);
}

TEST_F(ShowroomTest, ALockedVehicleIsBoughtWithABalanceEqualToItsPrice) {
    Build({{0, false, 40}, {1500, true, 90}});
    // The balance equals the price, the smallest amount that still buys: 1500 - 1500 leaves 0.
    e().prefs().SetInt("TotalCoins", 1500);
    Enter();
    controller->NextVehicle();
    EXPECT_EQ(Shown(), 1);
    EXPECT_EQ(Price(), "Buy $1500");
    EXPECT_TRUE(Locked());
    EXPECT_FLOAT_EQ(controller->SpeedPower->value(), 90.0f);
    EXPECT_EQ(Stored("SelectedVehicle"), 0) << "a locked vehicle is not selected";

    // One call pays, writes the ownership key, selects the vehicle and refreshes the panel, with
    // no frame stepped in between.
    controller->SelectOrBuy();
    EXPECT_EQ(Stored("TotalCoins"), 0);
    EXPECT_EQ(Stored("Bus1"), 1);
    EXPECT_EQ(Stored("SelectedVehicle"), 1);
    EXPECT_TRUE(Owned());
    EXPECT_EQ(Price(), "Select");
    EXPECT_TRUE(controller->BlackOut->activeSelf());
    EXPECT_EQ(LineCount("Vehicle Lock Controller ... Bus1"), 1);
    EXPECT_FALSE(controller->Vehicles[1]->GetComponent<VehicleLockController>()->islocked);
}

TEST_F(ShowroomTest, TooFewCoinsShowTheDialogAndSpendNothing) {
    Build({{0, false, 40}, {1500, true, 90}});
    // One coin less than the price. The refused purchase must leave the balance, the ownership key
    // and the lock panel as they were.
    e().prefs().SetInt("TotalCoins", 1499);
    Enter();
    controller->NextVehicle();
    controller->SelectOrBuy();
    EXPECT_TRUE(controller->NotEnoughCoinsDialog->activeSelf());
    EXPECT_EQ(Stored("TotalCoins"), 1499);
    EXPECT_FALSE(e().prefs().HasKey("Bus1"));
    EXPECT_TRUE(Locked());
    controller->Ok_NotEnoughCoins();
    EXPECT_FALSE(controller->NotEnoughCoinsDialog->activeSelf());
}

TEST_F(ShowroomTest, ASecondPurchaseIsPaidFromWhatTheFirstLeft) {
    // The first purchase leaves 1500 - 1000 = 500, which is less than the 800 of the next vehicle.
    // The selection then stays on vehicle 1, the last one owned.
    Build({{0, false, 40}, {1000, true, 60}, {800, true, 80}});
    e().prefs().SetInt("TotalCoins", 1500);
    Enter();
    controller->NextVehicle();
    controller->SelectOrBuy();
    EXPECT_EQ(Stored("TotalCoins"), 500);
    controller->NextVehicle();
    controller->SelectOrBuy();
    EXPECT_TRUE(controller->NotEnoughCoinsDialog->activeSelf());
    EXPECT_EQ(Stored("TotalCoins"), 500);
    EXPECT_EQ(Stored("SelectedVehicle"), 1);
}

TEST_F(ShowroomTest, TheEndsOfTheListHideTheirButtonWhenPressedThere) {
    Build({{0, false, 40}, {0, false, 50}, {0, false, 60}});
    Enter();
    // The list is already at its first vehicle, so this press moves nothing and hides the button.
    // Reaching the last vehicle does not hide Next; it takes one more press there.
    controller->PreviousVehicle();
    EXPECT_FALSE(controller->PrevBtn->activeSelf());
    EXPECT_EQ(Shown(), 0);
    controller->NextVehicle();
    controller->NextVehicle();
    EXPECT_TRUE(controller->PrevBtn->activeSelf());
    EXPECT_TRUE(controller->NextBtn->activeSelf()) << "only pressing at the end hides it";
    controller->NextVehicle();
    EXPECT_FALSE(controller->NextBtn->activeSelf());
    EXPECT_EQ(Shown(), 2) << "no wrap";
    controller->PreviousVehicle();
    EXPECT_TRUE(controller->NextBtn->activeSelf());
    EXPECT_EQ(Shown(), 1);
}

TEST_F(ShowroomTest, SteppingOntoALockedVehicleKeepsTheOwnedOneSelected) {
    // Stepping onto an owned vehicle stores it as selected at once. Stepping on to the locked one
    // changes what is shown but not what is stored, so the selection remains a vehicle the player
    // owns.
    Build({{0, false, 40}, {0, false, 50}, {2000, true, 60}});
    Enter();
    controller->NextVehicle();
    EXPECT_EQ(Stored("SelectedVehicle"), 1);
    controller->NextVehicle();
    EXPECT_TRUE(Locked());
    EXPECT_EQ(Stored("SelectedVehicle"), 1);
}

TEST_F(ShowroomTest, AStoredSelectionOutsideTheListShowsNoVehicle) {
    Build({{0, false, 40}, {0, false, 50}});
    // Position 5 lies outside a list of two. The controller shows nothing, leaves the price text
    // alone and does not correct the stored value.
    e().prefs().SetInt("SelectedVehicle", 5);
    controller->VehiclePrice->text = "as authored";
    Enter();
    EXPECT_EQ(Shown(), -1);
    EXPECT_EQ(Price(), "as authored");
    EXPECT_EQ(Stored("SelectedVehicle"), 5);
}

struct LockCase {
    const char* what;
    int price;
    bool sceneLocked;
    bool owned;
    bool locked;
};

TEST_F(ShowroomTest, TheLockFollowsOwnershipThenPriceThenTheSceneValue) {
    // The rows follow the order of the decision. A stored 1 unlocks whatever the price; otherwise
    // a price above 0 locks, even if the scene says unlocked; with price 0 the scene value stands.
    const std::vector<LockCase> cases = {
        {"owned though priced and locked in the scene", 900, true, true, false},
        {"priced, not owned, unlocked in the scene", 900, false, false, true},
        {"free and locked in the scene", 0, true, false, true},
        {"free and unlocked in the scene", 0, false, false, false},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const LockCase& c = cases[i];
        SCOPED_TRACE(c.what);
        if (c.owned) e().prefs().SetInt("Lock" + std::to_string(i), 1);
        auto& lock = e().world().Create("Vehicle").AddComponent<VehicleLockController>();
        lock.price = c.price;
        lock.islocked = c.sceneLocked;
        lock.prefix = "Lock";
        // The row number is part of the key, so the ownership stored for "Lock0" cannot reach the
        // later rows.
        lock.id = static_cast<int>(i);
        lock.Unlock();
        EXPECT_EQ(lock.islocked, c.locked);
    }
    // Any value but 1 is not owned.
    e().prefs().SetInt("Lock9", 2);
    auto& lock = e().world().Create("Vehicle").AddComponent<VehicleLockController>();
    // The price of 10 makes the result depend on ownership: if the stored 2 counted as owned, the
    // vehicle would be unlocked.
    lock.price = 10;
    lock.prefix = "Lock";
    lock.id = 9;
    lock.Unlock();
    EXPECT_TRUE(lock.islocked);
}

// The shipped showroom: the city bus is free, the others cost coins, in the
// gameplay scene's vehicle order.
class ShippedShowroomTest : public MenuTest {
protected:
    ShippedShowroomTest() { Open("MainMenu"); }
    const std::string kPanel = "MainMenuCanvas/VehicleSelection/";
};

TEST_F(ShippedShowroomTest, TheCityBusIsFreeAndTheOthersCostCoins) {
    auto& showroom = Only<VehiclesController>();
    ASSERT_EQ(showroom.Vehicles.size(), 3u);
    std::vector<std::string> names;
    std::vector<int> prices;
    for (const auto& v : showroom.Vehicles) {
        names.push_back(v->name());
        const auto* lock = v->GetComponent<VehicleLockController>();
        // An unlocked vehicle is entered as 0, so the checks below cover both the lock and the
        // price.
        prices.push_back(lock->islocked ? lock->price : 0);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"City Bus", "Coach", "Minibus"}));
    EXPECT_EQ(prices[0], 0);
    EXPECT_GT(prices[1], 0);
    EXPECT_GT(prices[2], 0);
    EXPECT_TRUE(showroom.Vehicles[0]->activeSelf());
    EXPECT_FALSE(showroom.Vehicles[1]->activeSelf());
}

TEST_F(ShippedShowroomTest, BuyingTheCoachWithTheButtonsSelectsItForGameplay) {
    auto& showroom = Only<VehiclesController>();
    const int price = showroom.Vehicles[1]->GetComponent<VehicleLockController>()->price;
    // Taking the price from the scene and adding 100 leaves exactly 100 after the purchase,
    // whatever the scene charges.
    e().prefs().SetInt("TotalCoins", price + 100);
    ASSERT_TRUE(Press("MainMenuCanvas/MainMenu/Play"));
    ASSERT_TRUE(Press(kPanel + "Next"));
    EXPECT_TRUE(Shown(kPanel + "Card/Locked"));
    EXPECT_FALSE(Press(kPanel + "Card/CarMenu/Select")) << "a locked bus cannot be taken";
    ASSERT_TRUE(Press(kPanel + "Card/Buy"));
    EXPECT_EQ(e().prefs().GetInt("TotalCoins"), 100);
    EXPECT_EQ(e().prefs().GetInt("SelectedVehicle"), 1);
    EXPECT_TRUE(Press(kPanel + "Card/CarMenu/Select"));
    // The coin counter is checked after a frame, which gives it the chance to pick up the new
    // balance.
    Step();
    EXPECT_EQ(Find("MainMenuCanvas/Coins/Amount")->GetComponent<Text>()->text, "100") << "the counter follows the balance";
    EXPECT_EQ(Errors(), "");
}

}  // namespace
}  // namespace busline::test
