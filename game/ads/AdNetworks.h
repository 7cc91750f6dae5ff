#pragma once
#include <array>
#include <functional>
#include <memory>
#include <string>

#include "ads/AdNetwork.h"

namespace busline {

class Engine;

// The run's adapter for each network, and the analytics sink. Every slot
// starts as "no fill"; tests and platform builds install their own.
class AdNetworks {
public:
    using Analytics = std::function<void(const std::string& event)>;

    AdNetworks();

    static AdNetworks& Of(Engine& engine);

    // NONE and IconAd have no adapter: they read as "no fill".
    AdNetwork& Get(AdvertisementType type);
    void Set(AdvertisementType type, std::unique_ptr<AdNetwork> network);

    void SetAnalytics(Analytics sink) { analytics_ = std::move(sink); }
    void SendAnalytics(const std::string& event) const {
        if (analytics_) analytics_(event);
    }

private:
    std::array<std::unique_ptr<AdNetwork>, 8> networks_;
    Analytics analytics_;
};

}  // namespace busline
