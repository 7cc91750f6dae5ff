/*
 * Writes the current car's speed and gear into two optional texts on each update, and leaves them
 * as they were while there is no car.
 */
#include "gameplay/Speedometer.h"

#include <cmath>

#include "core/Engine.h"
#include "core/World.h"
#include "gameplay/GameplayController.h"
#include "ui/Text.h"
#include "vehicle/CarController.h"

namespace busline {

std::string Speedometer::GearLabel(int gear, bool engineRunning) {
    // The engine is checked first: switched off, even reverse reads "-".
    if (!engineRunning) return "-";
    if (gear < 0) return "R";
    if (gear == 0) return "N";
    return "D" + std::to_string(gear);
}

void Speedometer::Start() {
    // A controller set beforehand is kept; the search fills in a missing one.
    if (!gpController) gpController = world().FindObjectOfType<GameplayController>();
}

void Speedometer::Update() {
    const CarController* car = gpController ? gpController->currentCar() : nullptr;
    if (!car) return;
    if (SpeedText) SpeedText->text = std::to_string(static_cast<int>(std::lround(car->absoluteSpeedKmh())));
    if (GearText) GearText->text = GearLabel(car->gear(), car->engineRunning);
}

void Speedometer::Describe(TypeBuilder<Speedometer>& t) {
    t.Field("gpController", &Speedometer::gpController).Field("SpeedText", &Speedometer::SpeedText).Field("GearText", &Speedometer::GearText);
}

}  // namespace busline
