/*
 * Translates between the names in the settings document and the enum values, in both directions.
 * Two tables serve both, with the position of a name being the number of its enum value.
 */
#include "ads/AdvertisementTypes.h"

#include <array>
#include <cctype>

namespace busline {
namespace {

// Must follow the order of AdvertisementEventType exactly, as the index is cast straight to the
// enum. These names also go into the skip counter keys, so changing one starts a new counter.
constexpr std::array<std::string_view, 11> kEventNames = {"Default",       "GameStart",    "PlayButtonPress",     "SelectionScene",
                                                          "GameplayStart", "GamePause",    "GameComplete",        "GameFail",
                                                          "GameplayHome",  "MainMenuExitDialogue", "GameplayExitDialogue"};
constexpr std::array<std::string_view, 8> kTypeNames = {"NONE", "Admob", "Chartboost", "VireoAd", "AppLovin", "AdColony", "Vungle", "IconAd"};

bool SameLetters(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        // The casts are needed because std::tolower is undefined for negative char values.
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
    }
    return true;
}

}  // namespace

AdvertisementEventType GetAdEventType(std::string_view name) {
    for (std::size_t i = 1; i < kEventNames.size(); ++i) {
        if (SameLetters(name, kEventNames[i])) return static_cast<AdvertisementEventType>(i);
    }
    return AdvertisementEventType::Default;
}

// "none" is a listed name and gives NONE; only an unlisted name, the empty one included, becomes
// Admob.
AdvertisementType GetAdType(std::string_view name) {
    for (std::size_t i = 0; i < kTypeNames.size(); ++i) {
        if (SameLetters(name, kTypeNames[i])) return static_cast<AdvertisementType>(i);
    }
    return AdvertisementType::Admob;
}

// at() throws std::out_of_range for a value outside the table.
std::string_view NameOf(AdvertisementEventType type) { return kEventNames.at(static_cast<std::size_t>(type)); }
std::string_view NameOf(AdvertisementType type) { return kTypeNames.at(static_cast<std::size_t>(type)); }

}  // namespace busline
