/*
 * Keeps one advertising adapter per network type for each engine; the constructor fills the slots
 * because Get dereferences without a null check.
 */
#include "ads/AdNetworks.h"

#include "frame/EngineLocal.h"

namespace busline {

AdNetworks::AdNetworks() {
    for (auto& n : networks_) n = std::make_unique<NoFillNetwork>();
}

AdNetworks& AdNetworks::Of(Engine& engine) { return EngineLocal<AdNetworks>::Of(engine); }

AdNetwork& AdNetworks::Get(AdvertisementType type) { return *networks_.at(static_cast<std::size_t>(type)); }

void AdNetworks::Set(AdvertisementType type, std::unique_ptr<AdNetwork> network) {
    // A null network puts the no-fill adapter back.
    networks_.at(static_cast<std::size_t>(type)) = network ? std::move(network) : std::make_unique<NoFillNetwork>();
}

}  // namespace busline
