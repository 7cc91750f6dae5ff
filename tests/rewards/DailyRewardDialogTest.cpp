/*
 * Opens the main menu with a chosen clock and saved state, then checks what the daily reward
 * dialog shows, pays and stores. Saved values are written before the menu opens, the clock is
 * moved by hand, and a step lets the dialog catch up. Two stored values carry the state between
 * runs: the time of the last claim and the zero-based index of the next reward.
 */
#include <gtest/gtest.h>

#include <string>

#include "RewardsFixture.h"
#include "rewards/DailyRewardDialogueHandler.h"
#include "rewards/DailyRewardUI.h"
#include "frame/VELMGameplaySettings.h"

namespace busline::test {
namespace {

const std::string kDialog = "DailyRewardDialogue/Card/";

// The shipped dialog on the main menu, with the clock in the test's hands.
class DailyRewardDialogTest : public RewardsTest {
protected:
    // A dialog already marked for destruction counts as closed. Cell uses the result without a
    // check, so tests assert that a dialog exists first.
    DailyRewardDialogueHandler* Dialog() {
        auto* dialog = e().world().FindObjectOfType<DailyRewardDialogueHandler>();
        return dialog && !dialog->gameObject().destroyPending() ? dialog : nullptr;
    }
    DailyRewardUI& Cell(int day) { return *Dialog()->Rewards.at(static_cast<std::size_t>(day)).UI; }
    // Call it before Open, so the dialog starts from these values. The day counts from zero: 3
    // means the cell headed "Day 4".
    void ClaimedAt(std::int64_t when, int nextDay) {
        prefs().SetString("LastSavedTime", WallClock::Format(when));
        prefs().SetInt("NextDailyRewardToShowIndex", nextDay);
    }
};

TEST_F(DailyRewardDialogTest, AFreshInstallShowsDayOneToClaimAndClaimingPaysIt) {
    Open("MainMenu");
    ASSERT_TRUE(Dialog());
    const int days = static_cast<int>(Dialog()->Rewards.size());
    ASSERT_EQ(days, 7);
    EXPECT_EQ(Cell(0).Heading->text, "Today");
    EXPECT_EQ(Cell(1).Heading->text, "Day 2");
    EXPECT_EQ(Cell(6).Heading->text, "Day 7");
    EXPECT_EQ(Cell(0).Name->text, "Coins");
    EXPECT_EQ(Cell(0).Ammount->text, "200");
    EXPECT_EQ(Cell(2).Name->text, "Fuel Can");
    EXPECT_TRUE(Shown(kDialog + "Cells/Glow"));
    EXPECT_TRUE(Shown(kDialog + "Claim"));
    EXPECT_FALSE(Shown(kDialog + "NoClaim"));

    ASSERT_TRUE(Press(kDialog + "Claim"));
    // Closing is checked after a step, once the claim has had a frame to take effect.
    Step();
    EXPECT_EQ(Dialog(), nullptr);
    EXPECT_EQ(prefs().GetInt("TotalCoins"), 200);
    EXPECT_EQ(prefs().GetInt("NextDailyRewardToShowIndex"), 1);
    EXPECT_EQ(prefs().GetString("LastSavedTime"), "2026-03-01T12:00:00Z");
    EXPECT_EQ(Errors(), "");
}

TEST_F(DailyRewardDialogTest, EachKindOfRewardGoesToItsStoreKey) {
    struct Case {
        int day;
        const char* key;
        int amount;
    };
    for (const Case c : {Case{1, "TotalDiamonds", 5}, Case{2, "Product0", 1}, Case{5, "Product1", 1}, Case{6, "TotalCoins", 1000}}) {
        // The dialog opens once per run, so each case needs a new run.
        Restart();
        // 25 hours is past the 24 hour wait, so the reward is due on opening.
        ClaimedAt(kMarch1 - 25 * kHour, c.day);
        Open("MainMenu");
        ASSERT_TRUE(Dialog()) << c.key;
        ASSERT_TRUE(Press(kDialog + "Claim")) << c.key;
        EXPECT_EQ(prefs().GetInt(c.key), c.amount) << c.key;
    }
}

TEST_F(DailyRewardDialogTest, UnlessAlwaysShownNoDialogOpensWithinTheInterval) {
    VELMGameplaySettings::Instance().AlwaysShowDailyRewardOnStart = false;
    ClaimedAt(kMarch1 - 2 * kHour, 1);
    Open("MainMenu");
    EXPECT_EQ(Dialog(), nullptr);
    // No reward is due, which is stored as -1 because 0 is a valid day.
    EXPECT_EQ(prefs().GetInt("DailyRewardToShowNow"), -1);
}

TEST_F(DailyRewardDialogTest, AlwaysShownItCountsDownAndOffersTheClaimWhenTheTimeComes) {
    prefs().SetInt("TotalCoins", 10);
    ClaimedAt(kMarch1 - 2 * kHour, 3);
    VELMGameplaySettings::Instance().AlwaysShowDailyRewardOnStart = true;
    Open("MainMenu");
    ASSERT_TRUE(Dialog());
    EXPECT_FALSE(Shown(kDialog + "Claim"));
    EXPECT_TRUE(Shown(kDialog + "NoClaim"));
    // Two of the 24 hours have passed.
    EXPECT_EQ(TextAt(kDialog + "NoClaim/Time"), "22:00:00");
    // The days before the next one are marked; no cell reads "Today".
    for (int day = 0; day < 7; ++day) {
        EXPECT_EQ(Cell(day).Claimed->activeSelf(), day < 3) << day;
        EXPECT_EQ(Cell(day).Heading->text, "Day " + std::to_string(day + 1));
    }
    // The hidden button refuses the press, so the early attempt pays nothing.
    EXPECT_FALSE(Press(kDialog + "Claim"));
    clock->Advance(1);
    Step();
    EXPECT_EQ(TextAt(kDialog + "NoClaim/Time"), "21:59:59");

    // With the 2 hours and 1 second before, this makes 24:00:01 since the claim, just past the
    // wait.
    clock->Advance(22 * kHour);
    Step();
    EXPECT_TRUE(Shown(kDialog + "Claim"));
    EXPECT_EQ(Cell(3).Heading->text, "Today");
    ASSERT_TRUE(Press(kDialog + "Claim"));
    // The 10 coins already held plus 400: a claim adds to the balance and does not replace it.
    EXPECT_EQ(prefs().GetInt("TotalCoins"), 410);
    EXPECT_EQ(prefs().GetInt("NextDailyRewardToShowIndex"), 4);
}

TEST_F(DailyRewardDialogTest, TheLastDayWrapsTheCycleToDayOne) {
    ClaimedAt(kMarch1 - 30 * kHour, 6);
    Open("MainMenu");
    ASSERT_TRUE(Dialog());
    EXPECT_EQ(Cell(6).Heading->text, "Today");
    ASSERT_TRUE(Press(kDialog + "Claim"));
    // Index 6 is the last of seven, so the next one is 0 and not 7.
    EXPECT_EQ(prefs().GetInt("NextDailyRewardToShowIndex"), 0);
    EXPECT_EQ(prefs().GetInt("TotalCoins"), 1000);
}

TEST_F(DailyRewardDialogTest, TappingClaimTwiceGrantsOnce) {
    Open("MainMenu");
    ASSERT_TRUE(Dialog());
    Button* claim = Find(kDialog + "Claim")->GetComponent<Button>();
    claim->Press();
    // Both presses come before any step, so the first has to block the second by itself, without
    // waiting for the dialog to close.
    claim->Press();
    Step();
    EXPECT_EQ(prefs().GetInt("TotalCoins"), 200);
    EXPECT_EQ(prefs().GetInt("NextDailyRewardToShowIndex"), 1);
}

TEST_F(DailyRewardDialogTest, TheDialogOpensOncePerRun) {
    Open("MainMenu");
    ASSERT_TRUE(Dialog());
    ASSERT_TRUE(Press(kDialog + "Close"));
    Step();
    EXPECT_EQ(Dialog(), nullptr);
    // Leaves the menu and returns within the same run, which must not bring the dialog back.
    Open("LevelSelection");
    Open("MainMenu");
    EXPECT_EQ(Dialog(), nullptr);
    // Closing without claiming keeps the first reward due for the next run.
    EXPECT_EQ(prefs().GetString("LastSavedTime"), "");
    EXPECT_EQ(prefs().GetInt("TotalCoins"), 0);
}

TEST_F(DailyRewardDialogTest, AClockSetBackRestartsTheWaitFromNowInsteadOfLockingThePlayerOut) {
    // Claimed "a year from now", as after a clock that ran ahead and came back.
    ClaimedAt(kMarch1 + 365 * 24 * kHour, 2);
    VELMGameplaySettings::Instance().AlwaysShowDailyRewardOnStart = true;
    Open("MainMenu");
    ASSERT_TRUE(Dialog());
    EXPECT_FALSE(Shown(kDialog + "Claim"));
    // Counting from the stored time would leave a year and a day. The wait is a full 24 hours
    // instead.
    EXPECT_EQ(TextAt(kDialog + "NoClaim/Time"), "24:00:00");
    // The stored time is replaced by the current one, so the new wait also holds for later runs.
    EXPECT_EQ(prefs().GetString("LastSavedTime"), "2026-03-01T12:00:00Z");
    EXPECT_EQ(prefs().GetInt("TotalCoins"), 0);

    clock->Advance(24 * kHour + 1);
    Step();
    ASSERT_TRUE(Press(kDialog + "Claim"));
    // The reward that was due, index 2, is still the one paid: the clock change costs time but not
    // the place in the cycle.
    EXPECT_EQ(prefs().GetInt("Product0"), 1);
    EXPECT_EQ(prefs().GetInt("NextDailyRewardToShowIndex"), 3);
}

TEST_F(DailyRewardDialogTest, AStoredDayBeyondTheCycleStartsAtDayOne) {
    // The valid indexes are 0 to 6. A remainder would turn 40 into 5, the sixth day, so the checks
    // below tell starting over from wrapping round.
    ClaimedAt(kMarch1 - 30 * kHour, 40);
    Open("MainMenu");
    ASSERT_TRUE(Dialog());
    EXPECT_EQ(Cell(0).Heading->text, "Today");
    ASSERT_TRUE(Press(kDialog + "Claim"));
    EXPECT_EQ(prefs().GetInt("TotalCoins"), 200);
    EXPECT_EQ(prefs().GetInt("NextDailyRewardToShowIndex"), 1);
}

}  // namespace
}  // namespace busline::test
