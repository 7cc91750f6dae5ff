/*
 * Plays the shop, paint, gift card, notice and rating screens through simulated key taps and
 * checks where the focus lands after them. Keys go in through InputAxes, frames are stepped, and
 * the top FocusScope tells which object would answer next. Results are read from the stored
 * preferences and from which dialogs are shown. The tests depend on order: a dialog must be closed
 * before the one under it gets keys again, so a tap added or removed shifts what the later ones
 * hit.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "RewardsFixture.h"
#include "ads/AdSharedValues.h"
#include "frame/VehiclePaint.h"
#include "gameplay/GameplayController.h"
#include "gameplay/GameplayScreensHandler.h"
#include "menus/VehiclesColorController.h"
#include "rewards/ProductUI.h"
#include "ui/FocusScope.h"
#include "ui/Selectable.h"
#include "ui/Slider.h"
#include "ui/UiNavigation.h"

namespace busline::test {
namespace {

// The reward screens played with the keyboard only: arrows, Enter and Escape
// as the key router leaves them, no button pressed by the test.
class KeyboardRewardsTest : public RewardsTest {
protected:
    KeyboardRewardsTest() {
        // mkdtemp overwrites the XXXXXX in place, so it needs a writable string. If it fails,
        // folder stays empty, which some tests assert against first.
        std::string pattern = (std::filesystem::temp_directory_path() / "busline-keys-XXXXXX").string();
        if (mkdtemp(pattern.data())) folder = pattern;
        Restart(folder);
    }
    ~KeyboardRewardsTest() override {
        // The engine goes before its folder, so that nothing is still using the files when they
        // are removed. The error code overload keeps a failed removal from throwing out of a
        // destructor.
        engine.reset();
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }

    // One key tap: down for a frame, then up.
    void Key(const std::string& action) {
        // The press needs a frame of its own to be noticed, and the release needs one too, so that
        // the next tap of the same key counts as a new press rather than a held one.
        InputAxes::Of(e()).SetButton(action, true);
        Step();
        InputAxes::Of(e()).SetButton(action, false);
        Step();
    }
    Selectable* Focused() {
        // Only the top scope counts: with a dialog open, this is the dialog's focus and not that
        // of the screen beneath.
        const FocusScope* top = UiNavigation::Of(e()).top();
        return top ? top->focused() : nullptr;
    }
    std::string FocusedName() {
        const Selectable* s = Focused();
        return s ? s->gameObject().name() : "<no focus>";
    }
    // Taps `arrow` until the focus is on an object called `name` (at most six taps).
    ::testing::AssertionResult MoveTo(const std::string& arrow, const std::string& name) {
        // The name is checked before each tap, so a focus already in place costs no key. The check
        // after the loop covers the sixth tap.
        for (int i = 0; i < 6 && FocusedName() != name; ++i) Key(arrow);
        if (FocusedName() == name) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << arrow << " never reached " << name << "; the focus is on " << FocusedName();
    }
    bool RunUntilScene(const std::string& scene) {
        // The cap turns a scene that does not load into a failed test instead of an endless loop.
        // Two more frames let the new scene settle before its focus is read.
        for (int i = 0; i < 1200 && e().scenes().activeSceneName() != scene; ++i) Step();
        Step(2);
        return e().scenes().activeSceneName() == scene;
    }
    // The product whose cell holds the focused buy button.
    std::string FocusedProduct() {
        // The buy buttons have the same names in different cells, so the name of the focused
        // object does not tell the product. The cell is found by climbing from the button to its
        // ProductUI.
        const Selectable* s = Focused();
        const ProductUI* cell = s ? s->gameObject().GetComponentInParent<ProductUI>() : nullptr;
        return cell && cell->Name ? cell->Name->text : "<not a product cell>";
    }
    // From the splash to the main menu with today's reward taken by Enter,
    // which claims and closes.
    void ToTheMainMenuClaiming() {
        // The ASSERT macros return from the function they stand in, which is why this helper
        // returns void. Starting from the splash with no claim stored makes the reward claimable.
        Open("Splash");
        ASSERT_TRUE(RunUntilScene("MainMenu"));
        ASSERT_TRUE(Shown("DailyRewardDialogue"));
        ASSERT_EQ(FocusedName(), "Claim");
        const int coins = prefs().GetInt("TotalCoins");
        Key("Submit");
        EXPECT_EQ(prefs().GetInt("TotalCoins"), coins + 200) << "day one's coins";
        Step();
        ASSERT_FALSE(Shown("DailyRewardDialogue"));
        ASSERT_EQ(FocusedName(), "Play");
    }

    // One sum over coins, diamonds and products, compared before and after a card is turned,
    // because the kind of gift is random.
    int GiftsHeld() {
        int held = prefs().GetInt("TotalCoins") + prefs().GetInt("TotalDiamonds");
        for (int id = 0; id < 4; ++id) held += prefs().GetInt("Product" + std::to_string(id));
        return held;
    }

    std::filesystem::path folder;
};

TEST_F(KeyboardRewardsTest, ShopBuyWithEnterAnswerTheRatingPromptAndGoBackWithEscape) {
    ASSERT_FALSE(folder.empty());
    prefs().SetInt("TotalCoins", 3000);
    prefs().SetInt("UnlockedLevelsCount", 2);  // a trip made: the rating prompt may ask
    ToTheMainMenuClaiming();
    ASSERT_TRUE(MoveTo("Up", "Shop"));
    Key("Submit");
    ASSERT_TRUE(RunUntilScene("ProductPurchase"));

    ASSERT_TRUE(MoveTo("Down", "CoinButton"));
    ASSERT_EQ(FocusedProduct(), "Fuel Can");
    Key("Submit");
    // 3000 and the daily 200 make 3200; one Fuel Can at 500 leaves 2700.
    EXPECT_EQ(prefs().GetInt("TotalCoins"), 2700);
    EXPECT_EQ(prefs().GetInt("Product0"), 1);
    EXPECT_EQ(prefs().GetInt("AnyCoinPurchase"), 1) << "a coin purchase counts towards the rating prompt";

    // The shipped prompt comes after three coin purchases.
    Key("Submit");
    EXPECT_FALSE(Shown("RatingDialogue"));
    Key("Submit");
    ASSERT_TRUE(Shown("RatingDialogue"));
    EXPECT_EQ(prefs().GetInt("Product0"), 3);
    EXPECT_EQ(prefs().GetInt("AnyCoinPurchase"), 0) << "counting starts again";
    EXPECT_EQ(FocusedName(), "Later") << "never a button that leaves the game";
    Key("Submit");  // remind me later
    Step();
    EXPECT_FALSE(Shown("RatingDialogue"));
    EXPECT_EQ(prefs().GetInt("DayBasedRatingRemindMeLatterStarted"), 1);
    EXPECT_EQ(prefs().GetInt("LaunchCountRemindMeLatterStarted"), 1);
    EXPECT_EQ(prefs().GetInt("Product0"), 3) << "Enter went to the prompt, not to the buy button under it";

    // The count went back to zero with the first prompt, so it takes three more purchases to raise
    // it again.
    for (int i = 0; i < 3; ++i) Key("Submit");
    ASSERT_TRUE(Shown("RatingDialogue"));
    Key("Back");  // not now
    Step();
    EXPECT_FALSE(Shown("RatingDialogue"));
    EXPECT_EQ(e().scenes().activeSceneName(), "ProductPurchase") << "Escape closed the prompt only";
    EXPECT_EQ(prefs().GetInt("Product0"), 6);
    EXPECT_EQ(prefs().GetInt("TotalCoins"), 200) << "3000 and day one's 200, less six times 500";

    // A diamond purchase does not count; short of diamonds nothing changes.
    Key("Right");
    ASSERT_EQ(FocusedProduct(), "Repair Kit");
    // The first focus in this cell is not the diamond button; one step down reaches it.
    Key("Down");
    ASSERT_EQ(FocusedName(), "DiamondButton");
    Key("Submit");
    EXPECT_EQ(prefs().GetInt("Product1"), 0);
    // The balance is changed while the shop is open. The next press must go by the stored value,
    // so the same button that just refused now sells for 5 diamonds.
    prefs().SetInt("TotalDiamonds", 5);
    Key("Submit");
    EXPECT_EQ(prefs().GetInt("Product1"), 1);
    EXPECT_EQ(prefs().GetInt("TotalDiamonds"), 0);
    EXPECT_EQ(prefs().GetInt("AnyCoinPurchase"), 0);

    Key("Back");
    ASSERT_TRUE(RunUntilScene("MainMenu"));
    // The menu's own rate-us comes on the second visit; Escape closes it.
    ASSERT_TRUE(Shown("MainMenuCanvas/RateUsDialogue"));
    EXPECT_EQ(FocusedName(), "Later");
    Key("Back");
    EXPECT_FALSE(Shown("MainMenuCanvas/RateUsDialogue"));
    EXPECT_EQ(FocusedName(), "Play");
    EXPECT_EQ(Errors(), "");
}

// One paint is followed from the sliders through the stored preferences to the bus in the Gameplay
// scene. The colour chosen here is compared at both ends, so a loss on either side of the scene
// change shows up.
TEST_F(KeyboardRewardsTest, PaintWithTheArrowsBuyWithEnterAndDriveThePaintedBus) {
    ASSERT_FALSE(folder.empty());
    prefs().SetInt("TotalCoins", 1000);
    ToTheMainMenuClaiming();
    Key("Submit");  // Play: the showroom
    ASSERT_EQ(FocusedName(), "Select");
    ASSERT_TRUE(MoveTo("Down", "Paint"));
    Key("Submit");
    ASSERT_TRUE(Shown("MainMenuCanvas/VehicleSelection/PaintPicker"));
    auto* paint = e().world().FindObjectOfType<VehiclesColorController>();
    ASSERT_TRUE(paint);
    EXPECT_EQ(Focused(), paint->redSlider.get());

    // Escape cancels: the stored paint comes back and nothing is paid.
    const Color stored = VehiclePaint::Stored(0);
    // One tap is enough to move the slider off the stored value, so the cancel below has something
    // to undo.
    Key("Left");
    EXPECT_NE(paint->redSlider->value(), stored.r) << "Left set the slider";
    Key("Back");
    EXPECT_FALSE(Shown("MainMenuCanvas/VehicleSelection/PaintPicker"));
    EXPECT_NEAR(VehiclePaint::Stored(0).r, stored.r, 1e-4f);
    EXPECT_EQ(prefs().GetInt("TotalCoins"), 1200);
    EXPECT_EQ(FocusedName(), "Paint") << "back on the showroom, where it was";

    Key("Submit");
    ASSERT_EQ(Focused(), paint->redSlider.get());
    // A tap moves a slider by 0.1, so three taps take 0.3 off the red.
    for (int i = 0; i < 3; ++i) Key("Left");
    Key("Down");
    ASSERT_EQ(Focused(), paint->greenSlider.get());
    // Ten taps cover the whole range from 0 to 1, so green ends at 1 whatever it started from.
    for (int i = 0; i < 10; ++i) Key("Right");
    Key("Down");
    ASSERT_EQ(Focused(), paint->blueSlider.get());
    for (int i = 0; i < 2; ++i) Key("Right");
    // Read from the sliders before buying, because the picker closes with the purchase.
    const Color chosen{paint->redSlider->value(), paint->greenSlider->value(), paint->blueSlider->value(), 1.0f};
    EXPECT_NEAR(chosen.r, std::max(stored.r - 0.3f, 0.0f), 1e-4f);
    EXPECT_NEAR(chosen.g, 1.0f, 1e-4f) << "the slider stops at its end";
    EXPECT_NEAR(chosen.b, std::min(stored.b + 0.2f, 1.0f), 1e-4f);
    ASSERT_TRUE(MoveTo("Down", "Buy"));
    Key("Submit");
    // 1000 and the daily 200, less the paint's price of 300.
    EXPECT_EQ(prefs().GetInt("TotalCoins"), 900);
    const Color bought = VehiclePaint::Stored(0);
    EXPECT_NEAR(bought.r, chosen.r, 1e-4f);
    EXPECT_NEAR(bought.g, chosen.g, 1e-4f);
    EXPECT_NEAR(bought.b, chosen.b, 1e-4f);
    EXPECT_FALSE(Shown("MainMenuCanvas/VehicleSelection/PaintPicker"));

    // Select the bus, the city route, and the level starts with the paint on.
    ASSERT_TRUE(MoveTo("Up", "Select"));
    Key("Submit");
    ASSERT_TRUE(Shown("MainMenuCanvas/LevelSelection"));
    Key("Submit");
    ASSERT_TRUE(RunUntilScene("Gameplay"));
    auto* hub = e().world().FindObjectOfType<GameplayController>();
    ASSERT_TRUE(hub && hub->currentVehicle);
    const Color body = VehiclePaint::Current(*hub->currentVehicle);
    EXPECT_NEAR(body.r, chosen.r, 1e-4f);
    EXPECT_NEAR(body.g, chosen.g, 1e-4f);
    EXPECT_NEAR(body.b, chosen.b, 1e-4f);
    EXPECT_EQ(Errors(), "");
}

TEST_F(KeyboardRewardsTest, AShortWalletIsToldSoOverThePickerAndEnterGoesBackToIt) {
    prefs().SetString("LastSavedTime", WallClock::Format(kMarch1));
    // One coin below the price of 300, the closest balance that must be refused.
    prefs().SetInt("TotalCoins", 299);
    Open("MainMenu");
    Key("Back");  // the daily rewards' countdown
    Key("Submit");  // Play
    ASSERT_TRUE(MoveTo("Down", "Paint"));
    Key("Submit");
    const Color stored = VehiclePaint::Stored(0);
    Key("Left");
    ASSERT_TRUE(MoveTo("Down", "Buy"));
    Key("Submit");
    ASSERT_TRUE(Shown("MainMenuCanvas/VehicleSelection/NotEnoughCoins"));
    EXPECT_EQ(FocusedName(), "Ok") << "the message is on top of the picker";
    Key("Submit");
    EXPECT_FALSE(Shown("MainMenuCanvas/VehicleSelection/NotEnoughCoins"));
    EXPECT_TRUE(Shown("MainMenuCanvas/VehicleSelection/PaintPicker"));
    EXPECT_EQ(FocusedName(), "Buy") << "back where it was";
    // This one goes to the picker, as the message above it is already closed, and it cancels the
    // paint instead of leaving the showroom.
    Key("Back");
    EXPECT_FALSE(Shown("MainMenuCanvas/VehicleSelection/PaintPicker"));
    EXPECT_EQ(prefs().GetInt("TotalCoins"), 299);
    EXPECT_NEAR(VehiclePaint::Stored(0).r, stored.r, 1e-4f) << "nothing stored";
    EXPECT_EQ(Errors(), "");
}

TEST_F(KeyboardRewardsTest, GiftCardsTurnWithEnterAndEscapeNeverThrowsTheGiftAway) {
    prefs().SetString("LastSavedTime", WallClock::Format(kMarch1));
    // With this level the cards come from tier 2, which the log line checked below confirms.
    prefs().SetInt("SelectedLevel", 9);
    Open("Gameplay");
    GameplayScreensHandler::LevelDidCompleted();
    Step();
    ASSERT_TRUE(Shown("GiftCards"));
    EXPECT_EQ(FocusedName(), "Card 2") << "the middle card";
    // Measured rather than taken as zero, so the check further down looks only at what the card
    // added.
    const int before = GiftsHeld();

    Key("Back");
    EXPECT_TRUE(Shown("GiftCards")) << "no card turned yet: Escape waits for a pick";
    EXPECT_FALSE(Shown("GameplayExitDialogue")) << "and the trip's own Escape does not open under it";
    ASSERT_TRUE(MoveTo("Left", "Card 1"));
    Key("Submit");
    EXPECT_EQ(LineCount("Tier 2"), 1);
    EXPECT_FALSE(Shown("GiftCards/Card 1"));
    EXPECT_EQ(FocusedName(), "Done") << "the cards are gone: Continue has the focus";
    const int held = GiftsHeld();
    EXPECT_GT(held, before);
    // Enter now lands on Done. The sum compared after it shows that closing the cards does not
    // give a second gift.
    Key("Submit");
    Step();
    EXPECT_FALSE(Shown("GiftCards"));
    EXPECT_TRUE(Shown("ScreensCanvas/GameCompleteScreen"));
    EXPECT_EQ(GiftsHeld(), held) << "one gift per showing";
    EXPECT_EQ(Errors(), "");
}

// Each notice answers Enter on its safe button and Escape, and a second one
// raised meanwhile waits until the first is closed.
TEST_F(KeyboardRewardsTest, NoticesOneAtATimeEachClosedByEnterOrEscape) {
    prefs().SetString("LastSavedTime", WallClock::Format(kMarch1));  // claimed today: the countdown shows
    Open("MainMenu");
    AdSharedValues& v = AdSharedValues::Of(e());
    // All three are raised in the same frame, while the daily dialog is still open, so they have
    // to queue both behind it and behind one another.
    v.WillShowInformationDialogue = v.WillShowPrivacyDialogue = v.WillShowUpdateDialogueOnMainMenu = true;
    Step(2);
    ASSERT_TRUE(Shown("DailyRewardDialogue/Card/NoClaim"));
    EXPECT_FALSE(Shown("InformationDialogue")) << "waits for the daily rewards' dialog";
    Key("Back");
    struct Notice {
        const char* dialog;
        const char* focused;
        const char* key;
    };
    // The rows are in the order the notices appear, which is not the order in which the flags are
    // set above. Two are closed by Escape and one by Enter on its focused button.
    const Notice notices[] = {
        {"InformationDialogue", "Ok", "Submit"},
        {"UpdateDialogue", "NotNow", "Back"},
        {"PrivacyDialogue", "Ok", "Back"},
    };
    for (const Notice& s : notices) {
        Step(2);
        // Counting all three catches a second notice opened together with the expected one, which
        // looking at the expected one alone would miss.
        int open = 0;
        for (const char* name : {"InformationDialogue", "UpdateDialogue", "PrivacyDialogue"}) open += Shown(name) ? 1 : 0;
        ASSERT_EQ(open, 1) << "one notice at a time, waiting: " << s.dialog;
        ASSERT_TRUE(Shown(s.dialog));
        EXPECT_EQ(FocusedName(), s.focused) << s.dialog;
        Key(s.key);
        EXPECT_FALSE(Shown(s.dialog)) << s.key << " closes " << s.dialog;
    }
    Step(2);
    EXPECT_FALSE(Shown("MainMenuExitDialogue")) << "Escape went to the notices only";
    EXPECT_EQ(FocusedName(), "Play");
}

TEST_F(KeyboardRewardsTest, TheSixthLaunchAsksForARatingOnceTheDailyRewardsAreClosed) {
    prefs().SetString("LastSavedTime", WallClock::Format(kMarch1));
    // Five launches are already on record, so opening the menu here makes the sixth.
    prefs().SetInt("LaunchedCount", 5);
    prefs().SetInt("UnlockedLevelsCount", 2);  // a trip made: the rating prompt may ask
    Open("MainMenu");
    Step(2);
    ASSERT_TRUE(Shown("DailyRewardDialogue"));
    EXPECT_FALSE(Shown("RatingDialogue")) << "one dialog at a time";
    Key("Back");
    Step(2);
    ASSERT_TRUE(Shown("RatingDialogue"));
    EXPECT_EQ(FocusedName(), "Later");
    Key("Back");  // not now
    Step();
    EXPECT_FALSE(Shown("RatingDialogue"));
    // Escape is not the same answer as Later: Later sets this flag to 1 in the shop test, while
    // Escape leaves it at 0.
    EXPECT_EQ(prefs().GetInt("LaunchCountRemindMeLatterStarted"), 0);
    EXPECT_EQ(FocusedName(), "Play");
    EXPECT_EQ(Errors(), "");
}

}  // namespace
}  // namespace busline::test
