#pragma once
#include <functional>

#include "ads/AdvertisementTypes.h"

namespace busline {

struct VELMSettings;

// How a rewarded video ended.
enum class RewardedVideoResult { Finished, Skipped, Failed };

// What the game asks of one advertising network. A phone build wraps each
// network's SDK behind this; results come back on the main thread.
class AdNetwork {
public:
    virtual ~AdNetwork() = default;

    // Hands over the network's identifiers from the settings.
    virtual void Initialize(const VELMSettings& /*settings*/) {}
    // Whether an interstitial (or video) is loaded and can show now.
    virtual bool HasAdReady() = 0;
    // Asks for the next one after a miss.
    virtual void RequestAd() {}
    virtual void ShowAd() = 0;
    // False when the banner fails to load.
    virtual bool ShowBanner() { return false; }
    virtual void HideBanner() {}
    virtual bool HasRewardedVideo() { return false; }
    virtual void ShowRewardedVideo(std::function<void(RewardedVideoResult)> /*ended*/) {}
};

// A desktop build has no network SDKs: every network reports "no fill" at
// once, which moves the failure order on just as an empty network does.
class NoFillNetwork final : public AdNetwork {
public:
    bool HasAdReady() override { return false; }
    void ShowAd() override {}
};

}  // namespace busline
