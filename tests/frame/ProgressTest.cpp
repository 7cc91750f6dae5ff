#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Engine.h"
#include "frame/Progress.h"

namespace busline::test {
namespace {

class ProgressTest : public ::testing::Test {
protected:
    Engine engine{{.echoLog = false}};
    PreferenceStore& prefs() { return engine.prefs(); }
};

// The key strings are the save format: a typo loses players' progress, so
// each accessor is checked against the literal key, written out here.
struct IntKey {
    const char* key;
    int (*get)();
    void (*set)(int);
};

TEST_F(ProgressTest, IntAccessorsUseTheExactKeys) {
    const std::vector<IntKey> keys = {
        {"TotalCoins", Progress::TotalCoins, Progress::SetTotalCoins},
        {"TotalDiamonds", Progress::TotalDiamonds, Progress::SetTotalDiamonds},
        {"SelectedVehicle", Progress::SelectedVehicle, Progress::SetSelectedVehicle},
        {"SelectedLevel", Progress::SelectedLevel, Progress::SetSelectedLevel},
        {"TotalLevels", Progress::TotalLevels, Progress::SetTotalLevels},
        {"UnlockedLevelsCount", Progress::UnlockedLevelsCount, Progress::SetUnlockedLevelsCount},
        {"SelectedState", Progress::SelectedState, Progress::SetSelectedState},
        {"Controls", Progress::Controls, Progress::SetControls},
        {"SoundOFF", Progress::SoundOFF, Progress::SetSoundOFF},
        {"QualityLevel", Progress::QualityLevel, Progress::SetQualityLevel},
        {"ImageName", Progress::ImageName, Progress::SetImageName},
        {"NextDailyRewardToShowIndex", Progress::NextDailyRewardToShowIndex, Progress::SetNextDailyRewardToShowIndex},
        {"DailyRewardToShowNow", Progress::DailyRewardToShowNow, Progress::SetDailyRewardToShowNow},
        {"UpdateDialogueSkip", Progress::UpdateDialogueSkip, Progress::SetUpdateDialogueSkip},
        {"PrivacyPolicy", Progress::PrivacyPolicy, Progress::SetPrivacyPolicy},
        {"LaunchedCount", Progress::LaunchedCount, Progress::SetLaunchedCount},
        {"DayBasedRatingRemindMeLatterStarted", Progress::DayBasedRatingRemindMeLatterStarted,
         Progress::SetDayBasedRatingRemindMeLatterStarted},
        {"LaunchCountRemindMeLatterStarted", Progress::LaunchCountRemindMeLatterStarted,
         Progress::SetLaunchCountRemindMeLatterStarted},
        {"RatingSystemDisabled", Progress::RatingSystemDisabled, Progress::SetRatingSystemDisabled},
    };
    int value = 100;
    for (const IntKey& k : keys) {
        SCOPED_TRACE(k.key);
        EXPECT_EQ(k.get(), 0) << "absent keys read 0";
        k.set(++value);
        EXPECT_EQ(prefs().GetInt(k.key), value);
        prefs().SetInt(k.key, value + 1000);
        EXPECT_EQ(k.get(), value + 1000);
    }
}

TEST_F(ProgressTest, StringAndFloatAccessorsUseTheExactKeys) {
    struct StringKey {
        const char* key;
        std::string (*get)();
        void (*set)(std::string_view);
    };
    const std::vector<StringKey> strings = {
        {"VELMSceneToLoadName", Progress::SceneToLoadName, Progress::SetSceneToLoadName},
        {"ProductBackScene", Progress::ProductBackScene, Progress::SetProductBackScene},
        {"LastSavedTime", Progress::LastSavedTime, Progress::SetLastSavedTime},
        {"LastLaunchTime", Progress::LastLaunchTime, Progress::SetLastLaunchTime},
        {"DayBasedRatingTimeStart", Progress::DayBasedRatingTimeStart, Progress::SetDayBasedRatingTimeStart},
    };
    for (const StringKey& k : strings) {
        SCOPED_TRACE(k.key);
        EXPECT_EQ(k.get(), "");
        k.set(std::string("value of ") + k.key);
        EXPECT_EQ(prefs().GetString(k.key), std::string("value of ") + k.key);
    }

    struct FloatKey {
        const char* key;
        float (*get)();
        void (*set)(float);
    };
    const std::vector<FloatKey> floats = {
        {"BackgroundMusicVolume", Progress::BackgroundMusicVolume, Progress::SetBackgroundMusicVolume},
        {"EffectsVolume", Progress::EffectsVolume, Progress::SetEffectsVolume},
    };
    for (const FloatKey& k : floats) {
        SCOPED_TRACE(k.key);
        EXPECT_EQ(k.get(), 0.0f);
        k.set(0.25f);
        EXPECT_EQ(prefs().GetFloat(k.key), 0.25f);
    }
}

TEST_F(ProgressTest, ComposedKeysConcatenateWithoutSeparator) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {Progress::RedColorKey(12), "RedColor12"},
        {Progress::GreenColorKey(0), "GreenColor0"},
        {Progress::BlueColorKey(7), "BlueColor7"},
        {Progress::StateRouteKey(2), "State2Route"},
        {Progress::StateTotalRoutesKey(2), "State2TotalRoutes"},
        {Progress::StateUnlockedRoutesCountKey(10), "State10UnlockedRoutesCount"},
        {Progress::VehicleLockKey("CityBus", 4), "CityBus4"},
        {Progress::ProductKey(3), "Product3"},
        {Progress::ProductKey(10), "Product10"},
        {Progress::SkipCountKey("GameComplete"), "GameCompleteSkipCount"},
        {Progress::SceneVisitedKey("MainMenu"), "MainMenu"},
        {Progress::InformationVersionKey("1.5"), "InformationVersion1.5"},
        {Progress::RatingEventKey("GameComplete"), "GameComplete"},
        {Progress::ThemeColorKey("MainColor", 'R'), "MainColorR"},
        {Progress::ThemeColorKey("SecondaryTextColor", 'A'), "SecondaryTextColorA"},
    };
    for (const auto& [built, expected] : cases) EXPECT_EQ(built, expected);
}

TEST_F(ProgressTest, ComposedAccessorsReadAndWriteTheirKeys) {
    Progress::SetRedColor(12, 0.5f);
    Progress::SetGreenColor(12, 0.25f);
    Progress::SetBlueColor(12, 1.0f);
    EXPECT_EQ(prefs().GetFloat("RedColor12"), 0.5f);
    EXPECT_EQ(prefs().GetFloat("GreenColor12"), 0.25f);
    EXPECT_EQ(prefs().GetFloat("BlueColor12"), 1.0f);
    EXPECT_TRUE(Progress::HasRedColor(12));
    EXPECT_FALSE(Progress::HasRedColor(1));

    Progress::SetProductCount(2, 6);
    EXPECT_EQ(prefs().GetInt("Product2"), 6);
    Progress::SetVehicleUnlocked("CityBus", 4, 1);
    EXPECT_EQ(prefs().GetInt("CityBus4"), 1);
    Progress::SetSkipCount("GamePause", 3);
    EXPECT_EQ(prefs().GetInt("GamePauseSkipCount"), 3);
    Progress::SetThemeColor("TextColor", 'G', 0.75f);
    EXPECT_EQ(prefs().GetFloat("TextColorG"), 0.75f);

    EXPECT_FALSE(Progress::HasVisitedScene("Gameplay"));
    Progress::MarkSceneVisited("Gameplay");
    EXPECT_EQ(prefs().GetInt("Gameplay"), 1);
    EXPECT_TRUE(Progress::HasVisitedScene("Gameplay"));
}

TEST_F(ProgressTest, FreshInstallationReadsDefaults) {
    EXPECT_EQ(Progress::TotalCoins(), 0);
    EXPECT_EQ(Progress::TotalDiamonds(), 0);
    EXPECT_EQ(Progress::SelectedVehicle(), 0);
    EXPECT_EQ(Progress::SelectedLevel(), 0);
    EXPECT_EQ(Progress::SoundOFF(), 0);
    EXPECT_EQ(Progress::Controls(), Progress::kControlsButtons);
    EXPECT_EQ(Progress::BackgroundMusicVolume(), 0.0f);
    EXPECT_EQ(Progress::SceneToLoadName(), "");
    // Nothing writes the route keys, so they read 0 for ever.
    EXPECT_EQ(Progress::StateRoute(0), 0);
    EXPECT_EQ(Progress::StateTotalRoutes(3), 0);
    EXPECT_FALSE(prefs().HasKey("TotalCoins")) << "reads must not create keys";
}

struct UnlockCase {
    int unlocked, selected, total, expected;
};

TEST(LevelRules, UnlockOnlyAfterTheHighestUnlockedLevelWhenANextOneExists) {
    const std::vector<UnlockCase> cases = {
        {1, 0, 10, 2},   // first completion of a fresh game
        {2, 0, 10, 2},   // replaying a lower level
        {2, 1, 10, 3},   // the highest unlocked level
        {10, 9, 10, 10}, // the last level: never above the total
        {9, 8, 10, 10},  // the level before the last unlocks the last
        {1, 0, 1, 1},    // a one-level game
        {1, 0, 0, 1},    // total not written yet
        {0, 0, 10, 0},   // nothing unlocked yet: the rule does not fire
        {5, 2, 4, 5},    // inconsistent store: left alone
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Progress::UnlockedLevelsAfterCompletion(c.unlocked, c.selected, c.total), c.expected)
            << "u=" << c.unlocked << " s=" << c.selected << " t=" << c.total;
    }
}

struct AdvanceCase {
    int selected, total, keepingLast, wrapping;
};

TEST(LevelRules, NextButtonReplaysTheLastLevelWhileDropOffWrapsToTheFirst) {
    const std::vector<AdvanceCase> cases = {
        {0, 10, 1, 1},
        {8, 10, 9, 9},
        {9, 10, 9, 0},
        {0, 1, 0, 0},
        {0, 0, 0, 0},  // total not written yet
        {12, 10, 12, 0}, // a stale selection beyond the list
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("s=" + std::to_string(c.selected) + " t=" + std::to_string(c.total));
        EXPECT_EQ(Progress::NextLevelKeepingLast(c.selected, c.total), c.keepingLast);
        EXPECT_EQ(Progress::NextLevelWrapping(c.selected, c.total), c.wrapping);
    }
}

TEST_F(ProgressTest, UnlockAppliedToTheStoreWritesOnlyWhenALevelUnlocks) {
    Progress::SetUnlockedLevelsCount(1);
    Progress::SetSelectedLevel(0);
    Progress::SetTotalLevels(10);
    EXPECT_TRUE(Progress::UnlockLevelAfterCompletion());
    EXPECT_EQ(prefs().GetInt("UnlockedLevelsCount"), 2);
    EXPECT_FALSE(Progress::UnlockLevelAfterCompletion()) << "completing level 0 again changes nothing";
    EXPECT_EQ(prefs().GetInt("UnlockedLevelsCount"), 2);

    Progress::SetUnlockedLevelsCount(10);
    Progress::SetSelectedLevel(9);
    EXPECT_FALSE(Progress::UnlockLevelAfterCompletion());
    EXPECT_EQ(prefs().GetInt("UnlockedLevelsCount"), 10);
}

}  // namespace
}  // namespace busline::test
