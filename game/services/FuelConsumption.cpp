/*
 * Two repeating timers, normal and heavy, take the same step from one Fuel value, which is then
 * copied to the gauge. They can run together, and stopping the heavy one leaves the normal one
 * running.
 */
#include "services/FuelConsumption.h"

#include "core/Engine.h"
#include "core/GameObject.h"
#include "gameplay/GameplayController.h"
#include "gameplay/GameplayScreensHandler.h"
#include "ui/Slider.h"

namespace busline {

void FuelConsumption::Awake() { gpController = world().FindObjectOfType<GameplayController>(); }

void FuelConsumption::OnEnable() {
    // Only the first enable fills the tank; a later one keeps what is left.
    if (filled_) return;
    filled_ = true;
    Refill();
}

void FuelConsumption::Refill() {
    Fuel = maxValue;
    ShowOnGauge();
}

// A full tank of 100 at 0.05 every 1.5 s lasts about 50 minutes; with the heavy timer running as
// well, about 20.
void FuelConsumption::StartComsumption() { InvokeRepeating("FuelComsumption", 0.0f, kNormalInterval); }
void FuelConsumption::StartHeavyComsumption() { InvokeRepeating("HeavyFuelComsumption", 0.0f, kHeavyInterval); }
void FuelConsumption::StopHeavyComsumption() { CancelInvoke("HeavyFuelComsumption"); }

void FuelConsumption::FuelComsumption() {
    Drain();
    CheckForWarning();
}

// Makes no warning check; the next normal tick does that.
void FuelConsumption::HeavyFuelComsumption() { Drain(); }

void FuelConsumption::Drain() {
    // The tick that uses up the last fuel does not fail the level, the one after it does. Fuel may
    // dip below zero in between: 0.03 becomes -0.02, then 0.
    if (Fuel > 0.0f) {
        Fuel -= kDrainStep;
    } else {
        // Empty since the last tick: the level is over.
        Fuel = 0.0f;
        world().engine().log().Info("fail");
        GameplayScreensHandler::LevelDidFailed(FailureCause::OutOfFuel);
    }
    ShowOnGauge();
}

void FuelConsumption::ShowOnGauge() {
    if (gpController && gpController->Fuel) gpController->Fuel->setValue(Fuel);
}

void FuelConsumption::CheckForWarning() {
    if (!gpController || !gpController->Fuel || !gpController->FuelWarningObj) return;
    // Reads the gauge, not Fuel, so ShowOnGauge has to run first, as it does in Drain.
    if (gpController->Fuel->value() < kWarningBelow) gpController->FuelWarningObj->SetActive(true);
}

void FuelConsumption::Describe(TypeBuilder<FuelConsumption>& t) {
    t.Field("gpController", &FuelConsumption::gpController)
        .Field("Fuel", &FuelConsumption::Fuel)
        .Field("maxValue", &FuelConsumption::maxValue)
        .Op("StartComsumption", &FuelConsumption::StartComsumption)
        .Op("FuelComsumption", &FuelConsumption::FuelComsumption)
        .Op("StartHeavyComsumption", &FuelConsumption::StartHeavyComsumption)
        .Op("StopHeavyComsumption", &FuelConsumption::StopHeavyComsumption)
        .Op("HeavyFuelComsumption", &FuelConsumption::HeavyFuelComsumption)
        .Op("Refill", &FuelConsumption::Refill);
}

}  // namespace busline
