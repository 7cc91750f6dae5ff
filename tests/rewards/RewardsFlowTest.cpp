/*
 * Plays one session through the shipped scenes by pressing buttons: claim a reward, buy a product,
 * repaint a bus, pick a level and start driving. The coin balance links the steps, so their order
 * fixes the expected sums. The engine saves to a temporary folder, and a second engine opened on
 * it at the end checks what was kept. Scene changes take frames, so RunUntilScene has to succeed
 * before the next scene's buttons are pressed.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "RewardsFixture.h"
#include "frame/VehiclePaint.h"
#include "gameplay/GameplayController.h"
#include "menus/VehiclesColorController.h"
#include "render/MeshRenderer.h"
#include "rewards/ProductUI.h"
#include "ui/Slider.h"

namespace busline::test {
namespace {

const std::string kMenu = "MainMenuCanvas/";

// A player's evening, by button presses on the shipped scenes, on a data
// folder that outlives the run.
class RewardsFlowTest : public RewardsTest {
protected:
    // The base constructor has already started an engine without a data folder; this restart
    // replaces it. mkdtemp writes the unique name into the string itself, and if it fails folder
    // stays empty, which the test asserts against first.
    RewardsFlowTest() {
        std::string pattern = (std::filesystem::temp_directory_path() / "busline-rewards-XXXXXX").string();
        if (mkdtemp(pattern.data())) folder = pattern;
        Restart(folder);
    }
    ~RewardsFlowTest() override {
        // The engine goes first, so it no longer uses the folder when that is deleted. The
        // error_code overload reports a failed delete without throwing from the destructor.
        engine.reset();
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    bool RunUntilScene(const std::string& scene) {
        // Gives up after 1200 frames, 20 seconds of game time at kFrame. The extra Step gives the
        // new scene a frame before its buttons are pressed.
        for (int i = 0; i < 1200 && e().scenes().activeSceneName() != scene; ++i) Step();
        Step();
        return e().scenes().activeSceneName() == scene;
    }
    // The shop's coin button of the product called `name`.
    bool BuyWithCoins(const std::string& name) {
        for (auto* cell : e().world().FindObjectsOfType<ProductUI>())
            if (cell->Name && cell->Name->text == name && cell->CoinPurchaseButton) {
                // True means the button was pressed, not that the purchase went through; the
                // caller checks the coins for that.
                cell->CoinPurchaseButton->Press();
                return true;
            }
        return false;
    }
    void Slide(const Color& c) {
        auto* paint = e().world().FindObjectOfType<VehiclesColorController>();
        paint->redSlider->setValue(c.r);
        paint->greenSlider->setValue(c.g);
        paint->blueSlider->setValue(c.b);
    }

    std::filesystem::path folder;
};

TEST_F(RewardsFlowTest, ClaimBuyRepaintAndDriveTheRepaintedBus) {
    ASSERT_FALSE(folder.empty());
    prefs().SetInt("TotalCoins", 1000);
    Open("Splash");
    ASSERT_TRUE(RunUntilScene("MainMenu"));

    ASSERT_TRUE(Press("DailyRewardDialogue/Card/Claim"));
    EXPECT_EQ(prefs().GetInt("TotalCoins"), 1200);
    Step();

    ASSERT_TRUE(Press(kMenu + "MainMenu/Shop"));
    ASSERT_TRUE(RunUntilScene("ProductPurchase"));
    ASSERT_TRUE(BuyWithCoins("Fuel Can"));
    // 1200 less 500 for the can; the repaint below takes another 300 and leaves 400.
    EXPECT_EQ(prefs().GetInt("TotalCoins"), 700);
    ASSERT_TRUE(Press("ProductPurchaseCanvas/Back"));
    ASSERT_TRUE(RunUntilScene("MainMenu"));
    EXPECT_FALSE(Shown("DailyRewardDialogue")) << "once per run";

    const Color paint{0.2f, 0.6f, 0.9f, 1.0f};
    ASSERT_TRUE(Press(kMenu + "MainMenu/Play"));
    ASSERT_TRUE(Press(kMenu + "VehicleSelection/Card/CarMenu/Paint"));
    Slide(paint);
    ASSERT_TRUE(Press(kMenu + "VehicleSelection/PaintPicker/Card/Buy"));
    EXPECT_EQ(prefs().GetInt("TotalCoins"), 400);
    ASSERT_TRUE(Press(kMenu + "VehicleSelection/Card/CarMenu/Select"));
    ASSERT_TRUE(Press(kMenu + "LevelSelection/Level Picker"));
    ASSERT_TRUE(RunUntilScene("LevelSelection"));
    ASSERT_TRUE(Press("LevelSelectionCanvas/Levels/Level 1"));
    ASSERT_TRUE(Press("LevelSelectionCanvas/Play"));
    ASSERT_TRUE(RunUntilScene("Gameplay"));

    auto* hub = e().world().FindObjectOfType<GameplayController>();
    ASSERT_TRUE(hub && hub->currentVehicle);
    const Color body = VehiclePaint::Current(*hub->currentVehicle);
    EXPECT_NEAR(body.r, paint.r, 1e-4f);
    EXPECT_NEAR(body.g, paint.g, 1e-4f);
    EXPECT_NEAR(body.b, paint.b, 1e-4f);
    // Read before the restart, because the log goes with the engine.
    EXPECT_EQ(Errors(), "");

    // The next run finds all of it, and no reward due yet.
    Restart(folder);
    EXPECT_EQ(prefs().GetInt("Product0"), 1);
    EXPECT_EQ(prefs().GetInt("TotalCoins"), 400);
    EXPECT_NEAR(VehiclePaint::Stored(0).b, paint.b, 1e-4f);
    Open("MainMenu");
    EXPECT_FALSE(Shown("DailyRewardDialogue/Card/Claim"));
    EXPECT_TRUE(Shown("DailyRewardDialogue/Card/NoClaim"));
    // Restart sets the new clock to the same kMarch1 instant, so a full day is still to wait.
    EXPECT_EQ(TextAt("DailyRewardDialogue/Card/NoClaim/Time"), "24:00:00");
}

}  // namespace
}  // namespace busline::test
