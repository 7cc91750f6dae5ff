#pragma once
#include <string>

#include "core/Component.h"
#include "core/TypeRegistry.h"

namespace busline {

// Price and ownership of one showroom vehicle. Ownership lives under the key
// `prefix` followed by `id` (1 = owned) and is never taken back.
class VehicleLockController : public Component {
public:
    int price = 0;
    bool islocked = false;
    // The balance left after this vehicle's purchase.
    int totalCoins = 0;
    int id = 0;
    std::string prefix;

    // Refreshed whenever the object wakes, so the showroom reads it current.
    void Awake() override { Unlock(); }
    void OnEnable() override { Unlock(); }

    void Unlock();
    // Pays the price from the stored balance and marks the vehicle owned.
    void Purchase();

    static void Describe(TypeBuilder<VehicleLockController>& t);
};

}  // namespace busline
