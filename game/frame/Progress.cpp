/*
 * Gives typed access to the progress values in the current engine's preference store. Getters and
 * setters pass values straight through under fixed keys or under keys built from a number or name.
 * Range repair is separate: the Clamp methods correct a stored value, and callers must run them
 * before using it as an index. Counters that grow go through AddToCounter, and level unlocking
 * combines pure rules with a single store update.
 */
#include "frame/Progress.h"

#include "core/Engine.h"
#include "store/PreferenceStore.h"

#include <algorithm>
#include <climits>

namespace busline {
namespace {

// The number is written in decimal between the two texts: "State", 2 and "Route" give
// "State2Route". Without a tail the key ends with the number.
std::string Compose(std::string_view head, int number, std::string_view tail = {}) {
    std::string key(head);
    key += std::to_string(number);
    key += tail;
    return key;
}

// Chosen when the second argument is text, for keys made of two names.
std::string Compose(std::string_view head, std::string_view tail) {
    std::string key(head);
    key += tail;
    return key;
}

}  // namespace

// Asks for the current engine on each call and keeps no reference, so access follows whichever
// engine is current.
PreferenceStore& Progress::Store() { return Engine::Current().prefs(); }

int Progress::TotalCoins() { return Store().GetInt(kTotalCoins); }
// Replaces the whole total. To change it by an amount use AddTotalCoins, since reading and then
// setting could overwrite a change made in between.
void Progress::SetTotalCoins(int coins) { Store().SetInt(kTotalCoins, coins); }
int Progress::TotalDiamonds() { return Store().GetInt(kTotalDiamonds); }
void Progress::SetTotalDiamonds(int diamonds) { Store().SetInt(kTotalDiamonds, diamonds); }

// Adds without wrapping around: INT_MAX - 5 plus 10 gives INT_MAX, and INT_MIN + 5 minus 10 gives
// INT_MIN.
int Progress::SaturatingAdd(int value, int delta) {
    int sum = 0;
    if (!__builtin_add_overflow(value, delta, &sum)) return sum;
    // Overflow needs both numbers to have the same sign, so the sign of delta alone tells which
    // limit was passed.
    return delta > 0 ? INT_MAX : INT_MIN;
}

// The addition is handed to the store as a function, so it works on the value held at the update
// rather than on an earlier read. Returns the new total.
int Progress::AddToCounter(std::string_view key, int delta) {
    return Store().UpdateInt(key, [delta](int value) { return SaturatingAdd(value, delta); });
}

int Progress::AddTotalCoins(int delta) { return AddToCounter(kTotalCoins, delta); }
int Progress::AddTotalDiamonds(int delta) { return AddToCounter(kTotalDiamonds, delta); }

// Brings a stored index into 0 to count - 1 and returns it. With a count of 5, a stored 7 becomes
// 4 and -2 becomes 0; a count of 0 or less gives 0.
int Progress::ClampStoredIndex(std::string_view key, int count) {
    const int stored = Store().GetInt(key);
    // The inner max keeps the upper bound at 0 or more, because std::clamp requires the lower
    // bound not to exceed the upper one.
    const int clamped = std::clamp(stored, 0, std::max(count, 1) - 1);
    if (clamped == stored) return stored;
    // Written back so that the plain getters agree with the returned value and the next check
    // passes without a warning.
    Store().SetInt(key, clamped);
    Engine::Current().log().Warning("Progress: stored \"" + std::string(key) + "\" = " + std::to_string(stored) +
                                    " is outside 0.." + std::to_string(std::max(count, 1) - 1) + "; using " +
                                    std::to_string(clamped) + " instead");
    return clamped;
}

// Expects lo not to exceed hi. Within 0 to 1, a stored 1.5 becomes 1 and -0.2 becomes 0.
float Progress::ClampStoredFloat(std::string_view key, float lo, float hi) {
    const float stored = Store().GetFloat(key);
    // Not-a-number fails both comparisons here and the one below, so it ends up as lo.
    if (stored >= lo && stored <= hi) return stored;
    const float clamped = stored > hi ? hi : lo;
    Store().SetFloat(key, clamped);
    Engine::Current().log().Warning("Progress: stored \"" + std::string(key) + "\" = " + std::to_string(stored) +
                                    " is outside " + std::to_string(lo) + ".." + std::to_string(hi) + "; using " +
                                    std::to_string(clamped) + " instead");
    return clamped;
}

// Run this once the number of levels is known and before SelectedLevel is used to pick from a
// list.
int Progress::ClampSelectedLevel(int levelCount) { return ClampStoredIndex(kSelectedLevel, levelCount); }
int Progress::ClampSelectedVehicle(int vehicleCount) { return ClampStoredIndex(kSelectedVehicle, vehicleCount); }

// Returns the stored number as it is; only ClampSelectedVehicle checks it against the number of
// vehicles.
int Progress::SelectedVehicle() { return Store().GetInt(kSelectedVehicle); }
void Progress::SetSelectedVehicle(int vehicle) { Store().SetInt(kSelectedVehicle, vehicle); }
int Progress::SelectedLevel() { return Store().GetInt(kSelectedLevel); }
void Progress::SetSelectedLevel(int level) { Store().SetInt(kSelectedLevel, level); }
int Progress::TotalLevels() { return Store().GetInt(kTotalLevels); }
void Progress::SetTotalLevels(int levels) { Store().SetInt(kTotalLevels, levels); }
int Progress::UnlockedLevelsCount() { return Store().GetInt(kUnlockedLevelsCount); }
void Progress::SetUnlockedLevelsCount(int count) { Store().SetInt(kUnlockedLevelsCount, count); }
int Progress::SelectedState() { return Store().GetInt(kSelectedState); }
void Progress::SetSelectedState(int state) { Store().SetInt(kSelectedState, state); }
int Progress::Controls() { return Store().GetInt(kControls); }
void Progress::SetControls(int mode) { Store().SetInt(kControls, mode); }

int Progress::SoundOFF() { return Store().GetInt(kSoundOFF); }
void Progress::SetSoundOFF(int off) { Store().SetInt(kSoundOFF, off); }
int Progress::QualityLevel() { return Store().GetInt(kQualityLevel); }
void Progress::SetQualityLevel(int level) { Store().SetInt(kQualityLevel, level); }
// The volume is stored and returned without a range check; ClampStoredFloat is the tool for
// enforcing limits.
float Progress::BackgroundMusicVolume() { return Store().GetFloat(kBackgroundMusicVolume); }
void Progress::SetBackgroundMusicVolume(float volume) { Store().SetFloat(kBackgroundMusicVolume, volume); }
float Progress::EffectsVolume() { return Store().GetFloat(kEffectsVolume); }
void Progress::SetEffectsVolume(float volume) { Store().SetFloat(kEffectsVolume, volume); }
int Progress::ImageName() { return Store().GetInt(kImageName); }
void Progress::SetImageName(int counter) { Store().SetInt(kImageName, counter); }

std::string Progress::SceneToLoadName() { return Store().GetString(kSceneToLoadName); }
void Progress::SetSceneToLoadName(std::string_view scene) { Store().SetString(kSceneToLoadName, scene); }
std::string Progress::ProductBackScene() { return Store().GetString(kProductBackScene); }
void Progress::SetProductBackScene(std::string_view scene) { Store().SetString(kProductBackScene, scene); }

// Times are kept as plain text here, so the caller chooses the format and has to read back what it
// wrote.
std::string Progress::LastSavedTime() { return Store().GetString(kLastSavedTime); }
void Progress::SetLastSavedTime(std::string_view time) { Store().SetString(kLastSavedTime, time); }
int Progress::NextDailyRewardToShowIndex() { return Store().GetInt(kNextDailyRewardToShowIndex); }
void Progress::SetNextDailyRewardToShowIndex(int index) { Store().SetInt(kNextDailyRewardToShowIndex, index); }
int Progress::DailyRewardToShowNow() { return Store().GetInt(kDailyRewardToShowNow); }
void Progress::SetDailyRewardToShowNow(int index) { Store().SetInt(kDailyRewardToShowNow, index); }

int Progress::UpdateDialogueSkip() { return Store().GetInt(kUpdateDialogueSkip); }
void Progress::SetUpdateDialogueSkip(int skipped) { Store().SetInt(kUpdateDialogueSkip, skipped); }
int Progress::PrivacyPolicy() { return Store().GetInt(kPrivacyPolicy); }
void Progress::SetPrivacyPolicy(int shown) { Store().SetInt(kPrivacyPolicy, shown); }

int Progress::LaunchedCount() { return Store().GetInt(kLaunchedCount); }
void Progress::SetLaunchedCount(int count) { Store().SetInt(kLaunchedCount, count); }
std::string Progress::LastLaunchTime() { return Store().GetString(kLastLaunchTime); }
void Progress::SetLastLaunchTime(std::string_view time) { Store().SetString(kLastLaunchTime, time); }
std::string Progress::DayBasedRatingTimeStart() { return Store().GetString(kDayBasedRatingTimeStart); }
void Progress::SetDayBasedRatingTimeStart(std::string_view time) { Store().SetString(kDayBasedRatingTimeStart, time); }
int Progress::DayBasedRatingRemindMeLatterStarted() { return Store().GetInt(kDayBasedRatingRemindMeLatterStarted); }
void Progress::SetDayBasedRatingRemindMeLatterStarted(int started) {
    Store().SetInt(kDayBasedRatingRemindMeLatterStarted, started);
}
int Progress::LaunchCountRemindMeLatterStarted() { return Store().GetInt(kLaunchCountRemindMeLatterStarted); }
void Progress::SetLaunchCountRemindMeLatterStarted(int started) { Store().SetInt(kLaunchCountRemindMeLatterStarted, started); }
int Progress::RatingSystemDisabled() { return Store().GetInt(kRatingSystemDisabled); }
void Progress::SetRatingSystemDisabled(int disabled) { Store().SetInt(kRatingSystemDisabled, disabled); }

// The state number sits between two words, so state 1 and state 11 get distinct keys:
// "State1Route" and "State11Route".
std::string Progress::StateRouteKey(int state) { return Compose("State", state, "Route"); }
std::string Progress::StateTotalRoutesKey(int state) { return Compose("State", state, "TotalRoutes"); }
std::string Progress::StateUnlockedRoutesCountKey(int state) { return Compose("State", state, "UnlockedRoutesCount"); }
std::string Progress::RedColorKey(int vehicle) { return Compose("RedColor", vehicle); }
std::string Progress::GreenColorKey(int vehicle) { return Compose("GreenColor", vehicle); }
std::string Progress::BlueColorKey(int vehicle) { return Compose("BlueColor", vehicle); }
// A prefix should not end in a digit: "Car1" with 2 and "Car" with 12 would both give "Car12".
std::string Progress::VehicleLockKey(std::string_view prefix, int id) { return Compose(prefix, id); }
// ProductInfo builds its store key through this too, so changing the text would cut off counts
// already saved.
std::string Progress::ProductKey(int id) { return Compose("Product", id); }
std::string Progress::SkipCountKey(std::string_view eventName) { return Compose(eventName, "SkipCount"); }
// The bare scene name is the key, with nothing added, so it must differ from the other keys in the
// store. The same goes for RatingEventKey.
std::string Progress::SceneVisitedKey(std::string_view scene) { return std::string(scene); }
std::string Progress::InformationVersionKey(std::string_view version) { return Compose("InformationVersion", version); }
std::string Progress::RatingEventKey(std::string_view rateEventName) { return std::string(rateEventName); }
// The view covers the single character of the parameter, which lives until Compose has copied it
// into the key. "Accent" with 'R' gives "AccentR".
std::string Progress::ThemeColorKey(std::string_view colour, char channel) { return Compose(colour, std::string_view(&channel, 1)); }

int Progress::StateRoute(int state) { return Store().GetInt(StateRouteKey(state)); }
int Progress::StateTotalRoutes(int state) { return Store().GetInt(StateTotalRoutesKey(state)); }
int Progress::StateUnlockedRoutesCount(int state) { return Store().GetInt(StateUnlockedRoutesCountKey(state)); }
void Progress::SetStateUnlockedRoutesCount(int state, int count) { Store().SetInt(StateUnlockedRoutesCountKey(state), count); }
// Tells a saved colour from one never set, which a value of 0 could not. Green and blue have no
// such check, so red has to be saved along with them.
bool Progress::HasRedColor(int vehicle) { return Store().HasKey(RedColorKey(vehicle)); }
float Progress::RedColor(int vehicle) { return Store().GetFloat(RedColorKey(vehicle)); }
void Progress::SetRedColor(int vehicle, float red) { Store().SetFloat(RedColorKey(vehicle), red); }
float Progress::GreenColor(int vehicle) { return Store().GetFloat(GreenColorKey(vehicle)); }
void Progress::SetGreenColor(int vehicle, float green) { Store().SetFloat(GreenColorKey(vehicle), green); }
float Progress::BlueColor(int vehicle) { return Store().GetFloat(BlueColorKey(vehicle)); }
void Progress::SetBlueColor(int vehicle, float blue) { Store().SetFloat(BlueColorKey(vehicle), blue); }
int Progress::VehicleUnlocked(std::string_view prefix, int id) { return Store().GetInt(VehicleLockKey(prefix, id)); }
void Progress::SetVehicleUnlocked(std::string_view prefix, int id, int unlocked) {
    Store().SetInt(VehicleLockKey(prefix, id), unlocked);
}
// Reads the same entry that ProductInfo::UpdatePurchase raises through AddToCounter.
int Progress::ProductCount(int id) { return Store().GetInt(ProductKey(id)); }
void Progress::SetProductCount(int id, int count) { Store().SetInt(ProductKey(id), count); }
int Progress::SkipCount(std::string_view eventName) { return Store().GetInt(SkipCountKey(eventName)); }
void Progress::SetSkipCount(std::string_view eventName, int count) { Store().SetInt(SkipCountKey(eventName), count); }
// Tests whether the key exists, not its value, so even a stored 0 would count as visited.
bool Progress::HasVisitedScene(std::string_view scene) { return Store().HasKey(SceneVisitedKey(scene)); }
void Progress::MarkSceneVisited(std::string_view scene) { Store().SetInt(SceneVisitedKey(scene), 1); }
int Progress::InformationVersionShown(std::string_view version) { return Store().GetInt(InformationVersionKey(version)); }
void Progress::SetInformationVersionShown(std::string_view version, int shown) {
    Store().SetInt(InformationVersionKey(version), shown);
}
int Progress::RatingEventCount(std::string_view rateEventName) { return Store().GetInt(RatingEventKey(rateEventName)); }
void Progress::SetRatingEventCount(std::string_view rateEventName, int count) {
    Store().SetInt(RatingEventKey(rateEventName), count);
}
float Progress::ThemeColor(std::string_view colour, char channel) { return Store().GetFloat(ThemeColorKey(colour, channel)); }
void Progress::SetThemeColor(std::string_view colour, char channel, float value) {
    Store().SetFloat(ThemeColorKey(colour, channel), value);
}

// With 3 of 5 levels unlocked, finishing index 2 gives 4, while replaying index 0 leaves 3. With
// all 5 unlocked, finishing index 4 leaves 5.
int Progress::UnlockedLevelsAfterCompletion(int unlocked, int selected, int total) {
    // The selected level counts from 0 and the unlocked number from 1, hence the + 1.
    const bool completedHighestUnlocked = selected + 1 == unlocked;
    const bool nextLevelExists = selected + 1 < total;
    return completedHighestUnlocked && nextLevelExists ? unlocked + 1 : unlocked;
}

// Stops at the end: with 5 levels, 3 leads to 4 and 4 stays 4.
int Progress::NextLevelKeepingLast(int selected, int total) { return selected < total - 1 ? selected + 1 : selected; }

// Starts over at the end: with 5 levels, 4 leads to 0.
int Progress::NextLevelWrapping(int selected, int total) { return selected < total - 1 ? selected + 1 : 0; }

// Opens the next level if the selected one was the highest open, and returns whether it did. The
// calls inside the update go through Store() again, so Update has to allow nested access.
bool Progress::UnlockLevelAfterCompletion() {
    bool unlockedOne = false;
    Store().Update([&](PreferenceStore&) {
        // Nothing stored yet (no level screen opened) still means the first level is open.
        const int unlocked = std::max(1, UnlockedLevelsCount());
        // With nothing stored, level 0 selected and 10 levels, the raised count of 1 gives 2. An
        // unraised 0 would not match selected + 1, and nothing would open.
        const int after = UnlockedLevelsAfterCompletion(unlocked, SelectedLevel(), TotalLevels());
        // Leaves the store untouched when nothing opens, so the minimum of 1 used above is not
        // saved by itself.
        if (after == unlocked) return;
        SetUnlockedLevelsCount(after);
        unlockedOne = true;
    });
    return unlockedOne;
}

}  // namespace busline
