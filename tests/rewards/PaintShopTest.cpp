/*
 * Checks the paint picker in the showroom: the sliders recolour the bus on display, Buy stores the
 * colour for a price, and Cancel goes back to what was stored. Two colours are therefore compared
 * throughout, the one kept by VehiclePaint::Stored and the one the bus wears. Opening the showroom
 * comes first, because that visit is what stores the buses' own paints. The last test skips the
 * showroom and looks at the bus in the Gameplay scene.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "RewardsFixture.h"
#include "frame/VehiclePaint.h"
#include "gameplay/GameplayController.h"
#include "menus/VehiclesColorController.h"
#include "menus/VehiclesController.h"
#include "render/MeshRenderer.h"
#include "ui/Slider.h"

namespace busline::test {
namespace {

const std::string kPanel = "MainMenuCanvas/VehicleSelection/";
// Built from kPanel, so it has to stay below it: constants in one file are initialised from top to
// bottom.
const std::string kPicker = kPanel + "PaintPicker/Card/";

::testing::AssertionResult SameColour(const Color& a, const Color& b) {
    // The margin absorbs float rounding and is far finer than one step of an 8-bit channel, about
    // 0.0039. Alpha is not compared.
    if (std::abs(a.r - b.r) < 1e-4f && std::abs(a.g - b.g) < 1e-4f && std::abs(a.b - b.b) < 1e-4f)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << a.r << ", " << a.g << ", " << a.b << ") is not (" << b.r << ", " << b.g
                                         << ", " << b.b << ")";
}

// The paint shop on the shipped showroom.
class PaintShopTest : public RewardsTest {
protected:
    PaintShopTest() { NoDailyDialog(); }
    // Puts a claim on record, so the menu has no reward to hand out and the balances set by a test
    // stay as they are. A Restart() without a folder drops it again.
    void NoDailyDialog() { prefs().SetString("LastSavedTime", WallClock::Format(kMarch1)); }
    void OpenShowroom() {
        Open("MainMenu");
        ASSERT_TRUE(Press("MainMenuCanvas/MainMenu/Play"));
        Step();
    }
    // Looked up on each call, because the component belongs to the open scene. It is there only
    // after OpenShowroom().
    VehiclesColorController& Paint() { return *e().world().FindObjectOfType<VehiclesColorController>(); }
    GameObject& ShowroomBus(int index) {
        return *e().world().FindObjectOfType<VehiclesController>()->Vehicles.at(static_cast<std::size_t>(index));
    }
    void Slide(float r, float g, float b) {
        Paint().redSlider->setValue(r);
        Paint().greenSlider->setValue(g);
        Paint().blueSlider->setValue(b);
    }
};

TEST_F(PaintShopTest, TheFirstVisitStoresEachBusItsOwnPaint) {
    OpenShowroom();
    // Comparing all three catches one bus's paint being stored under another's index.
    for (int v = 0; v < 3; ++v) {
        EXPECT_TRUE(prefs().HasKey("RedColor" + std::to_string(v))) << v;
        EXPECT_TRUE(SameColour(VehiclePaint::Stored(v), VehiclePaint::Current(ShowroomBus(v)))) << v;
    }
    // The city bus is authored yellow (#F2C300).
    EXPECT_TRUE(SameColour(VehiclePaint::Stored(0), Color{0xF2 / 255.0f, 0xC3 / 255.0f, 0.0f, 1.0f}));
}

TEST_F(PaintShopTest, TheSlidersPreviewLiveAndCancelPutsTheStoredPaintBack) {
    OpenShowroom();
    const Color stored = VehiclePaint::Stored(0);
    ASSERT_TRUE(Press(kPanel + "Card/CarMenu/Paint"));
    EXPECT_TRUE(Shown(kPanel + "PaintPicker"));
    EXPECT_FALSE(Shown(kPanel + "Card"));
    EXPECT_FLOAT_EQ(Paint().redSlider->value(), stored.r);
    Slide(0.1f, 0.2f, 0.9f);
    Step();
    EXPECT_TRUE(SameColour(VehiclePaint::Current(ShowroomBus(0)), Color{0.1f, 0.2f, 0.9f, 1.0f}));
    ASSERT_TRUE(Press(kPicker + "Cancel"));
    Step();
    EXPECT_TRUE(SameColour(VehiclePaint::Current(ShowroomBus(0)), stored));
    EXPECT_TRUE(SameColour(VehiclePaint::Stored(0), stored));
    EXPECT_TRUE(Shown(kPanel + "Card"));
    EXPECT_FALSE(Shown(kPanel + "PaintPicker"));
}

TEST_F(PaintShopTest, BuyingWithExactlyThePriceStoresThePaint) {
    prefs().SetInt("TotalCoins", 300);
    OpenShowroom();
    ASSERT_TRUE(Press(kPanel + "Card/CarMenu/Paint"));
    Slide(0.8f, 0.1f, 0.3f);
    // No frame is stepped after the sliders move, so the purchase has to take their values as they
    // stand at the press.
    ASSERT_TRUE(Press(kPicker + "Buy"));
    Step();
    EXPECT_EQ(prefs().GetInt("TotalCoins"), 0);
    EXPECT_TRUE(SameColour(VehiclePaint::Stored(0), Color{0.8f, 0.1f, 0.3f, 1.0f}));
    EXPECT_TRUE(SameColour(VehiclePaint::Current(ShowroomBus(0)), Color{0.8f, 0.1f, 0.3f, 1.0f}));
    EXPECT_FALSE(Shown(kPanel + "PaintPicker"));
}

TEST_F(PaintShopTest, AShortWalletIsToldSoAndNothingIsStored) {
    // With the test above this pins the price: 300 buys, 299 does not.
    prefs().SetInt("TotalCoins", 299);
    OpenShowroom();
    const Color stored = VehiclePaint::Stored(0);
    ASSERT_TRUE(Press(kPanel + "Card/CarMenu/Paint"));
    Slide(0.0f, 1.0f, 0.0f);
    ASSERT_TRUE(Press(kPicker + "Buy"));
    Step();
    EXPECT_TRUE(Shown(kPanel + "NotEnoughCoins"));
    EXPECT_EQ(prefs().GetInt("TotalCoins"), 299);
    EXPECT_TRUE(SameColour(VehiclePaint::Stored(0), stored));
    // The picker stays open with the preview.
    EXPECT_TRUE(Shown(kPanel + "PaintPicker"));
    EXPECT_TRUE(SameColour(VehiclePaint::Current(ShowroomBus(0)), Color{0.0f, 1.0f, 0.0f, 1.0f}));
}

TEST_F(PaintShopTest, TheGameplayBusWearsTheStoredPaintAndUnpaintedBusesTheirOwn) {
    // Bus 0 gets a stored paint and bus 1 none. A fresh restart for each keeps the first round's
    // preferences out of the second.
    for (int v = 0; v < 2; ++v) {
        Restart();
        prefs().SetInt("SelectedVehicle", v);
        if (v == 0) VehiclePaint::Store(0, Color{0.25f, 0.5f, 0.75f, 1.0f});
        Open("Gameplay");
        auto* hub = e().world().FindObjectOfType<GameplayController>();
        ASSERT_TRUE(hub && hub->currentVehicle);
        const auto body = VehiclePaint::BodyRenderers(*hub->currentVehicle);
        ASSERT_FALSE(body.empty());
        if (v == 0) {
            EXPECT_TRUE(SameColour(body.front()->currentMaterial().color, Color{0.25f, 0.5f, 0.75f, 1.0f}));
        } else {
            // Driving an unpainted bus must not write a paint for it; the showroom does that on
            // its first visit.
            EXPECT_FALSE(prefs().HasKey("RedColor1"));
        }
    }
}

}  // namespace
}  // namespace busline::test
