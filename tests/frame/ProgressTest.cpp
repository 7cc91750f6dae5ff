/*
 * Exercises the saved-progress accessors, the clamping of stored values and the rules for
 * unlocking and advancing levels. The accessors take no store argument; they work on the store of
 * the engine the fixture holds, so a value set through Progress can be read back by its literal
 * key and the other way round. The two LevelRules cases run without an engine because those
 * functions compute from their arguments alone. One case opens a real preference file more than
 * once, to prove that adding coins starts from what the file holds and not from an earlier read.
 */
#include <gtest/gtest.h>

#include <climits>
#include <limits>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "core/Engine.h"
#include "frame/Progress.h"
#include "store/PreferenceStore.h"

namespace busline::test {
namespace {

// gtest constructs a new fixture object for each test, so each one starts with a fresh engine. The
// expectations that absent keys read 0 depend on this: a store carried over from the previous test
// would still hold its values.
class ProgressTest : public ::testing::Test {
protected:
    // No data folder is given here, unlike in the on-file test further down. Turning the echo off
    // does not turn the log off: the clamping tests still search its lines.
    Engine engine{{.echoLog = false}};
    PreferenceStore& prefs() { return engine.prefs(); }
};

// The key strings are the save format: a typo loses players' progress, so
// each accessor is checked against the literal key, written out here.
struct IntKey {
    const char* key;
    // Plain function pointers are enough because the accessors need no object, so one loop can
    // drive the whole table.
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
    // Each row gets its own number: 101 for the first, 102 for the second and so on. If two
    // accessors shared a key, the later row would already fail at its first read, because the
    // earlier row left its value plus 1000 there instead of nothing.
    int value = 100;
    for (const IntKey& k : keys) {
        SCOPED_TRACE(k.key);
        // Has to run before the row's own write, since it is the only moment the key is still
        // absent.
        EXPECT_EQ(k.get(), 0) << "absent keys read 0";
        // Writing through the accessor and reading by the literal key pins the setter's key.
        k.set(++value);
        EXPECT_EQ(prefs().GetInt(k.key), value);
        // The opposite direction pins the getter's key. The number differs from the one just set
        // (101 becomes 1101 in the first row), so a getter that still returned the earlier value
        // would be caught.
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
    // The first row shows why the keys are spelled out: SceneToLoadName is saved as
    // VELMSceneToLoadName, so a key cannot be derived from its accessor's name.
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
        // The text contains the key itself, so a value that turns up under the wrong key can be
        // recognised in the failure message.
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
        // A quarter is exact in binary floating point, so the exact comparison on the next line is
        // sound.
        k.set(0.25f);
        EXPECT_EQ(prefs().GetFloat(k.key), 0.25f);
    }
}

// The index is not always at the end: state 2 gives State2Route, with the number in the middle,
// while colour 12 gives RedColor12. SceneVisitedKey and RatingEventKey return the given name with
// nothing added, so a scene's visited flag lies in the store under the bare scene name.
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
    // Index 12 was written a few lines up and index 1 was not; the pair shows that the check looks
    // at the composed key and not at the colours as a whole.
    EXPECT_TRUE(Progress::HasRedColor(12));
    EXPECT_FALSE(Progress::HasRedColor(1));

    Progress::SetProductCount(2, 6);
    EXPECT_EQ(prefs().GetInt("Product2"), 6);
    // The argument order is name, index, value: the first two form the key CityBus4 and the last
    // is what is stored.
    Progress::SetVehicleUnlocked("CityBus", 4, 1);
    EXPECT_EQ(prefs().GetInt("CityBus4"), 1);
    Progress::SetSkipCount("GamePause", 3);
    EXPECT_EQ(prefs().GetInt("GamePauseSkipCount"), 3);
    Progress::SetThemeColor("TextColor", 'G', 0.75f);
    EXPECT_EQ(prefs().GetFloat("TextColorG"), 0.75f);

    // Asked before the mark, because the flag starts out false and MarkSceneVisited then stores 1
    // under the scene's plain name.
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
    // An absent key reads 0, as the accessor table above shows for Controls, so kControlsButtons
    // has to stay 0 if new players are to start with it.
    EXPECT_EQ(Progress::Controls(), Progress::kControlsButtons);
    // The volumes are decibels, so 0 means full level and not silence.
    EXPECT_EQ(Progress::BackgroundMusicVolume(), 0.0f);
    EXPECT_EQ(Progress::SceneToLoadName(), "");
    // Nothing writes the route keys, so they read 0 for ever.
    EXPECT_EQ(Progress::StateRoute(0), 0);
    EXPECT_EQ(Progress::StateTotalRoutes(3), 0);
    // Stays after the reads: TotalCoins was fetched at the top of this test, and a getter that
    // saved its default would have made the key appear by now.
    EXPECT_FALSE(prefs().HasKey("TotalCoins")) << "reads must not create keys";
}

// The unlocked and total fields are counts while selected is a zero-based index, so the highest
// unlocked level is the one where selected + 1 equals unlocked.
struct UnlockCase {
    int unlocked, selected, total, expected;
};

// The count grows by one when selected + 1 == unlocked and unlocked < total, and is otherwise
// returned unchanged. For {2, 1, 10}, 1 + 1 is 2 and 2 < 10, giving 3. For {10, 9, 10} the first
// condition holds but 10 < 10 does not, so it stays 10. For {5, 2, 4}, 3 is not 5, so even a count
// above the total is not corrected.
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

// Both functions return selected + 1 while that is below total and differ beyond it. With {9, 10},
// 10 is not below 10, so one keeps 9 and the other returns 0. The stale {12, 10} takes the same
// branch: it is kept as 12 by the first and sent to 0 by the second. A total of 0 also ends there
// and gives 0 from both.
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

// UnlockLevelAfterCompletion takes its three inputs from the store, applies the rule tested above
// and returns whether the count went up.
TEST_F(ProgressTest, UnlockAppliedToTheStoreWritesOnlyWhenALevelUnlocks) {
    Progress::SetUnlockedLevelsCount(1);
    Progress::SetSelectedLevel(0);
    Progress::SetTotalLevels(10);
    EXPECT_TRUE(Progress::UnlockLevelAfterCompletion());
    EXPECT_EQ(prefs().GetInt("UnlockedLevelsCount"), 2);
    // The count is now 2 and the selected index still 0, so 0 + 1 no longer equals it. Calling
    // twice for one completion therefore unlocks one level, not two.
    EXPECT_FALSE(Progress::UnlockLevelAfterCompletion()) << "completing level 0 again changes nothing";
    EXPECT_EQ(prefs().GetInt("UnlockedLevelsCount"), 2);

    Progress::SetUnlockedLevelsCount(10);
    Progress::SetSelectedLevel(9);
    // Here selected + 1 matches the count of 10, but the total is 10 as well, so there is no next
    // level to open.
    EXPECT_FALSE(Progress::UnlockLevelAfterCompletion());
    EXPECT_EQ(prefs().GetInt("UnlockedLevelsCount"), 10);
}

TEST_F(ProgressTest, CoinsSaturateAtTheIntLimitsInsteadOfWrapping) {
    struct Case {
        int start, delta, expected;
    };
    // Signed overflow is undefined in C++, so the limit has to be applied without first forming an
    // overflowing int sum. INT_MAX - 3 plus 10 would land 7 too high and gives INT_MAX; INT_MIN +
    // 2 minus 5 would land 3 too low and gives INT_MIN. The last row shows that a balance at the
    // limit can still go down.
    const std::vector<Case> cases = {
        {10, 5, 15},
        {INT_MAX - 3, 10, INT_MAX},
        {INT_MAX, 1, INT_MAX},
        {INT_MIN + 2, -5, INT_MIN},
        {INT_MAX, -1, INT_MAX - 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.start) + " + " + std::to_string(c.delta));
        Progress::SetTotalCoins(c.start);
        // The returned balance and the saved one are both checked, since callers may use the
        // return value without reading the store again.
        EXPECT_EQ(Progress::AddTotalCoins(c.delta), c.expected);
        EXPECT_EQ(prefs().GetInt("TotalCoins"), c.expected);
    }
    Progress::SetTotalDiamonds(INT_MAX);
    EXPECT_EQ(Progress::AddTotalDiamonds(INT_MAX), INT_MAX);
}

// Another copy of the game saving coins to the same file meanwhile must not be overwritten.
TEST(ProgressOnFile, AddingCoinsKeepsWhatAnotherCopySaved) {
    // The process id keeps test runs that happen at the same time out of each other's folder.
    const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                      ("busline-progress-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    {
        // The inner scope destroys the engine and the second store before the folder is deleted
        // below.
        Engine engine{{.dataDir = dir, .echoLog = false}};
        PreferenceStore other = PreferenceStore::Open(dir / "prefs.db", {});
        // Both stores have to be backed by the file. Otherwise neither could see the other's
        // write, and the sum below would say nothing about sharing.
        ASSERT_TRUE(engine.prefs().IsPersistent());
        ASSERT_TRUE(other.IsPersistent());
        Progress::SetTotalCoins(100);
        // The file now holds 100 + 40 = 140, so adding 25 has to give 165. An addition based on
        // the 100 this engine saved earlier would give 125 and lose the other copy's 40.
        other.UpdateInt("TotalCoins", [](int coins) { return coins + 40; });
        EXPECT_EQ(Progress::AddTotalCoins(25), 165);
        // A newly opened store reads the file itself, so this does not rest on a value that one of
        // the first two might be holding.
        EXPECT_EQ(PreferenceStore::Open(dir / "prefs.db", {}).GetInt("TotalCoins"), 165);
    }
    std::filesystem::remove_all(dir);
}

// The valid range is 0 to count - 1: 5 of 5 becomes 4 and -1 becomes 0. With a count of 0 there is
// no valid index and the result is 0, which is logged for a stored 3 but not for a stored 0,
// because there nothing changed.
TEST_F(ProgressTest, StoredIndicesOutOfRangeAreClampedStoredAndLogged) {
    struct Case {
        int stored, count, expected;
        bool logged;
    };
    const std::vector<Case> cases = {
        {2, 5, 2, false},  {0, 5, 0, false}, {5, 5, 4, true},
        {-1, 5, 0, true},  {INT_MAX, 3, 2, true}, {INT_MIN, 3, 0, true},
        {3, 0, 0, true},   {0, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("stored " + std::to_string(c.stored) + " of " + std::to_string(c.count));
        // A warning left by the previous row names the same key and would satisfy or spoil the
        // search below.
        engine.log().Clear();
        Progress::SetSelectedLevel(c.stored);
        EXPECT_EQ(Progress::ClampSelectedLevel(c.count), c.expected);
        // The corrected index is saved too, so later reads get the valid value without clamping
        // again.
        EXPECT_EQ(Progress::SelectedLevel(), c.expected);
        EXPECT_EQ(engine.log().Contains("\"SelectedLevel\""), c.logged);
        if (c.logged) {
            EXPECT_TRUE(engine.log().Contains("using " + std::to_string(c.expected) + " instead"));
            // Calling back() on an empty container is undefined, so the test must stop here if
            // nothing was logged.
            ASSERT_FALSE(engine.log().lines().empty());
            EXPECT_EQ(engine.log().lines().back().level, LogLevel::Warning);
        }
    }
    engine.log().Clear();
    Progress::SetSelectedVehicle(7);
    EXPECT_EQ(Progress::ClampSelectedVehicle(2), 1);
    // The message quotes the value found in the store, 7, and not the 1 that replaced it.
    EXPECT_TRUE(engine.log().Contains("\"SelectedVehicle\" = 7"));
}

TEST_F(ProgressTest, StoredFloatsOutOfRangeAreClampedStoredAndLogged) {
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    struct Case {
        float stored, expected;
    };
    // NaN compares false with both bounds, so an ordinary range test would let it through; it is
    // expected to become the lower bound. The infinities and 1e30 go to the bound on their own
    // side, and -6.5 is already inside and stays.
    for (const Case& c : {Case{-6.5f, -6.5f}, Case{nan, -80.0f}, Case{inf, 20.0f}, Case{-inf, -80.0f}, Case{1e30f, 20.0f}}) {
        SCOPED_TRACE(c.stored);
        engine.log().Clear();
        Progress::SetEffectsVolume(c.stored);
        EXPECT_EQ(Progress::ClampStoredFloat(Progress::kEffectsVolume, -80.0f, 20.0f), c.expected);
        EXPECT_EQ(Progress::EffectsVolume(), c.expected);
        // NaN is unequal to everything, so this comparison also expects a log line in the NaN row.
        // For -6.5 both sides are equal and no line may appear.
        EXPECT_EQ(engine.log().Contains("\"EffectsVolume\""), c.stored != c.expected);
    }
}

TEST_F(ProgressTest, AFreshStoreCountsTheFirstLevelOpenWhenItIsCompleted) {
    // Played straight into the level, no level screen has written the first 1.
    Progress::SetTotalLevels(10);
    Progress::SetSelectedLevel(0);
    // The unlocked count was never written and reads 0, for which the pure rule does nothing, as
    // its {0, 0, 10} row shows. This function must therefore treat a missing count as 1 first;
    // then 0 + 1 equals 1, 1 < 10, and 2 is stored.
    EXPECT_TRUE(Progress::UnlockLevelAfterCompletion());
    EXPECT_EQ(prefs().GetInt("UnlockedLevelsCount"), 2);
}

}  // namespace
}  // namespace busline::test
