#pragma once
#include <string>
#include <string_view>

namespace busline {

class PreferenceStore;

// Typed access to every value the game keeps in the running engine's
// preference store. Reads of absent keys give 0, 0.0 or "", writes are
// immediate and nothing is ever deleted. Composed keys are plain
// concatenations with integers in decimal (vehicle 12: "RedColor12").
class Progress {
public:
    Progress() = delete;

    // Money.
    static constexpr std::string_view kTotalCoins = "TotalCoins";
    static constexpr std::string_view kTotalDiamonds = "TotalDiamonds";
    // Player choices and level progress.
    static constexpr std::string_view kSelectedVehicle = "SelectedVehicle";
    static constexpr std::string_view kSelectedLevel = "SelectedLevel";
    static constexpr std::string_view kTotalLevels = "TotalLevels";
    static constexpr std::string_view kUnlockedLevelsCount = "UnlockedLevelsCount";
    static constexpr std::string_view kSelectedState = "SelectedState";
    static constexpr std::string_view kControls = "Controls";
    // Settings.
    static constexpr std::string_view kSoundOFF = "SoundOFF";
    static constexpr std::string_view kQualityLevel = "QualityLevel";
    static constexpr std::string_view kBackgroundMusicVolume = "BackgroundMusicVolume";
    static constexpr std::string_view kEffectsVolume = "EffectsVolume";
    static constexpr std::string_view kImageName = "ImageName";
    // Scene hand-over.
    static constexpr std::string_view kSceneToLoadName = "VELMSceneToLoadName";
    static constexpr std::string_view kProductBackScene = "ProductBackScene";
    // Daily rewards.
    static constexpr std::string_view kLastSavedTime = "LastSavedTime";
    static constexpr std::string_view kNextDailyRewardToShowIndex = "NextDailyRewardToShowIndex";
    static constexpr std::string_view kDailyRewardToShowNow = "DailyRewardToShowNow";
    // Notices.
    static constexpr std::string_view kUpdateDialogueSkip = "UpdateDialogueSkip";
    static constexpr std::string_view kPrivacyPolicy = "PrivacyPolicy";
    // Rating prompt.
    static constexpr std::string_view kLaunchedCount = "LaunchedCount";
    static constexpr std::string_view kLastLaunchTime = "LastLaunchTime";
    static constexpr std::string_view kDayBasedRatingTimeStart = "DayBasedRatingTimeStart";
    static constexpr std::string_view kDayBasedRatingRemindMeLatterStarted = "DayBasedRatingRemindMeLatterStarted";
    static constexpr std::string_view kLaunchCountRemindMeLatterStarted = "LaunchCountRemindMeLatterStarted";
    static constexpr std::string_view kRatingSystemDisabled = "RatingSystemDisabled";

    // Control modes stored under "Controls".
    static constexpr int kControlsButtons = 0;
    static constexpr int kControlsSteeringWheel = 1;
    static constexpr int kControlsTilt = 2;

    static int TotalCoins();
    static void SetTotalCoins(int coins);
    static int TotalDiamonds();
    static void SetTotalDiamonds(int diamonds);
    // Add to the stored balance in one store transaction, so coins another copy
    // of the game saved meanwhile are kept; the sum saturates at the int limits.
    // Return the new balance.
    static int AddTotalCoins(int delta);
    static int AddTotalDiamonds(int delta);
    // Adds `delta` to the int under `key` in one store transaction, saturating.
    static int AddToCounter(std::string_view key, int delta);
    static int SaturatingAdd(int value, int delta);

    // Stored indices checked against what the scene has: a value outside
    // [0, count) is replaced by the nearest valid index (0 when count < 1),
    // stored back and logged as a warning naming the key and the index used.
    static int ClampStoredIndex(std::string_view key, int count);
    static int ClampSelectedLevel(int levelCount);
    static int ClampSelectedVehicle(int vehicleCount);
    // The same for a stored float: a value outside [lo, hi] (or not a number)
    // becomes the nearest bound (`lo` for NaN), stored back with a warning.
    static float ClampStoredFloat(std::string_view key, float lo, float hi);

    static int SelectedVehicle();
    static void SetSelectedVehicle(int vehicle);
    static int SelectedLevel();
    static void SetSelectedLevel(int level);
    static int TotalLevels();
    static void SetTotalLevels(int levels);
    static int UnlockedLevelsCount();
    // Each paid trip opens the next level: more than the first open means a trip was made.
    static bool HasCompletedATrip() { return UnlockedLevelsCount() > 1; }
    static void SetUnlockedLevelsCount(int count);
    static int SelectedState();
    static void SetSelectedState(int state);
    static int Controls();
    static void SetControls(int mode);

    static int SoundOFF();
    static void SetSoundOFF(int off);
    static int QualityLevel();
    static void SetQualityLevel(int level);
    static float BackgroundMusicVolume();
    static void SetBackgroundMusicVolume(float volume);
    static float EffectsVolume();
    static void SetEffectsVolume(float volume);
    static int ImageName();
    static void SetImageName(int counter);

    static std::string SceneToLoadName();
    static void SetSceneToLoadName(std::string_view scene);
    static std::string ProductBackScene();
    static void SetProductBackScene(std::string_view scene);

    static std::string LastSavedTime();
    static void SetLastSavedTime(std::string_view time);
    static int NextDailyRewardToShowIndex();
    static void SetNextDailyRewardToShowIndex(int index);
    static int DailyRewardToShowNow();
    static void SetDailyRewardToShowNow(int index);

    static int UpdateDialogueSkip();
    static void SetUpdateDialogueSkip(int skipped);
    static int PrivacyPolicy();
    static void SetPrivacyPolicy(int shown);

    static int LaunchedCount();
    static void SetLaunchedCount(int count);
    static std::string LastLaunchTime();
    static void SetLastLaunchTime(std::string_view time);
    static std::string DayBasedRatingTimeStart();
    static void SetDayBasedRatingTimeStart(std::string_view time);
    static int DayBasedRatingRemindMeLatterStarted();
    static void SetDayBasedRatingRemindMeLatterStarted(int started);
    static int LaunchCountRemindMeLatterStarted();
    static void SetLaunchCountRemindMeLatterStarted(int started);
    static int RatingSystemDisabled();
    static void SetRatingSystemDisabled(int disabled);

    // Composed keys.
    static std::string StateRouteKey(int state);
    static std::string StateTotalRoutesKey(int state);
    static std::string StateUnlockedRoutesCountKey(int state);
    static std::string RedColorKey(int vehicle);
    static std::string GreenColorKey(int vehicle);
    static std::string BlueColorKey(int vehicle);
    static std::string VehicleLockKey(std::string_view prefix, int id);
    static std::string ProductKey(int id);
    // `eventName` is the advertisement event's member name, e.g. "GameComplete".
    static std::string SkipCountKey(std::string_view eventName);
    // A scene's first-visit marker is keyed by the scene name itself.
    static std::string SceneVisitedKey(std::string_view scene);
    static std::string InformationVersionKey(std::string_view version);
    static std::string RatingEventKey(std::string_view rateEventName);
    // `colour` is "MainColor", "SecondaryColor", "TextColor" or
    // "SecondaryTextColor"; `channel` is 'R', 'G', 'B' or 'A'.
    static std::string ThemeColorKey(std::string_view colour, char channel);

    static int StateRoute(int state);
    static int StateTotalRoutes(int state);
    static int StateUnlockedRoutesCount(int state);
    static void SetStateUnlockedRoutesCount(int state, int count);
    static bool HasRedColor(int vehicle);
    static float RedColor(int vehicle);
    static void SetRedColor(int vehicle, float red);
    static float GreenColor(int vehicle);
    static void SetGreenColor(int vehicle, float green);
    static float BlueColor(int vehicle);
    static void SetBlueColor(int vehicle, float blue);
    static int VehicleUnlocked(std::string_view prefix, int id);
    static void SetVehicleUnlocked(std::string_view prefix, int id, int unlocked);
    static int ProductCount(int id);
    static void SetProductCount(int id, int count);
    static int SkipCount(std::string_view eventName);
    static void SetSkipCount(std::string_view eventName, int count);
    static bool HasVisitedScene(std::string_view scene);
    static void MarkSceneVisited(std::string_view scene);
    static int InformationVersionShown(std::string_view version);
    static void SetInformationVersionShown(std::string_view version, int shown);
    static int RatingEventCount(std::string_view rateEventName);
    static void SetRatingEventCount(std::string_view rateEventName, int count);
    static float ThemeColor(std::string_view colour, char channel);
    static void SetThemeColor(std::string_view colour, char channel, float value);

    // Level rules, as pure functions of u = "UnlockedLevelsCount",
    // s = "SelectedLevel" and t = "TotalLevels".
    //
    // Completing the highest unlocked level unlocks the next one, if there is
    // one; any other completion leaves the count as it is.
    static int UnlockedLevelsAfterCompletion(int unlocked, int selected, int total);
    // The result screen's next button: the last level is replayed.
    static int NextLevelKeepingLast(int selected, int total);
    // The automatic advance after a drop-off: the last level wraps to the first.
    static int NextLevelWrapping(int selected, int total);

    // The unlock rule applied to the store; writes only when a level unlocks.
    static bool UnlockLevelAfterCompletion();

private:
    static PreferenceStore& Store();
};

}  // namespace busline
