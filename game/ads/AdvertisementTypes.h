#pragma once
#include <string>
#include <string_view>

namespace busline {

// The game events at which an advertisement may appear.
enum class AdvertisementEventType {
    Default = 0,
    GameStart,
    PlayButtonPress,
    SelectionScene,
    GameplayStart,
    GamePause,
    GameComplete,
    GameFail,
    GameplayHome,
    MainMenuExitDialogue,
    GameplayExitDialogue,
};

// The advertising networks, and the game's own cross-promotion icon.
enum class AdvertisementType { NONE = 0, Admob, Chartboost, VireoAd, AppLovin, AdColony, Vungle, IconAd };

// Names as the settings document writes them, matched without regard to
// case: an unlisted event is Default, an unlisted network Admob.
AdvertisementEventType GetAdEventType(std::string_view name);
AdvertisementType GetAdType(std::string_view name);

// Member names ("GameComplete", "VireoAd"), for the log and the skip keys.
std::string_view NameOf(AdvertisementEventType type);
std::string_view NameOf(AdvertisementType type);

}  // namespace busline
