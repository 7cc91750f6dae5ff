#pragma once
#include <string>
#include <vector>

#include "ads/AdvertisementTypes.h"

namespace busline {

class Engine;

// One network that may fill an event, with its weight and its slice
// [RandomRangeStart, RandomRangeEnd) of the event's weight range.
struct AdvertisementInfo {
    AdvertisementType Type = AdvertisementType::NONE;
    std::string RawType;
    int Percentage = 0;
    int RandomRangeStart = 0;
    int RandomRangeEnd = 0;
};

// The settings of one game event: who may fill it, by weight, and how many
// occurrences are skipped between two advertisements.
struct AdvertisementEvent {
    // An event listing only the icon redraws at most this often before it
    // gives up: the icon is shown by the hook's own icon step.
    static constexpr int kMaxIconRedraws = 16;

    std::string RawName;
    AdvertisementEventType DefinedName = AdvertisementEventType::Default;
    std::vector<AdvertisementInfo> Advertisements;
    int MaximumPercentage = 0;
    int SkipCount = 0;

    // Gives each entry its slice of the running sum of weights.
    void RefreshAdvertisementRandomRangeLimits();
    // The skip rule, then a weighted draw from the engine's generator.
    AdvertisementType GetRandomAdTypeShownThisTime(Engine& engine) const;
    bool TestExistenceOfAdvertisement(AdvertisementType type) const;

private:
    // False when this occurrence is skipped; moves the stored counter on.
    bool PassesSkipRule(Engine& engine) const;
};

}  // namespace busline
