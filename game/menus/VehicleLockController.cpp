/*
 * Keeps `islocked` in step with the stored ownership and moves price and ownership together on
 * purchase. Purchase does not look at the balance, so the caller compares it with the price first.
 */
#include "menus/VehicleLockController.h"

#include "core/Engine.h"
#include "frame/Progress.h"
#include "store/PreferenceStore.h"

#include <climits>

namespace busline {

void VehicleLockController::Unlock() {
    // A vehicle that is not owned and has a price of 0 or less matches neither branch and keeps
    // the `islocked` value it already has.
    if (Progress::VehicleUnlocked(prefix, id) == 1) {
        islocked = false;
    } else if (price > 0) {
        islocked = true;
    }
}

void VehicleLockController::Purchase() {
    // The price and the bus change hands in one store transaction.
    world().engine().prefs().Update([&](PreferenceStore&) {
        // Negating INT_MIN would overflow an int, so that one value is clamped to INT_MAX; a price
        // of 500 becomes a change of -500.
        totalCoins = Progress::AddTotalCoins(price == INT_MIN ? INT_MAX : -price);
        Progress::SetVehicleUnlocked(prefix, id, 1);
    });
    world().engine().log().Info("Vehicle Lock Controller ... " + prefix + std::to_string(id));
    islocked = false;
}

void VehicleLockController::Describe(TypeBuilder<VehicleLockController>& t) {
    t.Field("price", &VehicleLockController::price)
        .Field("islocked", &VehicleLockController::islocked)
        .Field("totalCoins", &VehicleLockController::totalCoins)
        .Field("id", &VehicleLockController::id)
        .Field("prefix", &VehicleLockController::prefix)
        .Op("Unlock", &VehicleLockController::Unlock)
        .Op("Purchase", &VehicleLockController::Purchase);
}

}  // namespace busline
