#pragma once
// The vehicle models as the game ships them (assets/vehicles/*.json): the
// physics tests and benchmarks drive the tuning the players get.
#include <string>

#include "physics/VehicleModel.h"

namespace busline {

// Throws the loader's error when the file is missing or broken.
VehicleModel ShippedModel(const std::string& name);
inline VehicleModel CityBusModel() { return ShippedModel("CityBus"); }
inline VehicleModel CoachModel() { return ShippedModel("Coach"); }
inline VehicleModel MinibusModel() { return ShippedModel("Minibus"); }

}  // namespace busline
