#include "services/ServicesTypes.h"

#include "core/TypeRegistry.h"
#include "services/DamageController.h"
#include "services/FuelConsumption.h"
#include "services/VehicleCollisionDetection.h"

namespace busline {

void RegisterServicesTypes(TypeRegistry& types) {
    types.Add<FuelConsumption>("FuelConsumption");
    types.Add<DamageController>("DamageController");
    types.Add<VehicleCollisionDetection>("VehicleCollisionDetection");
}

}  // namespace busline
