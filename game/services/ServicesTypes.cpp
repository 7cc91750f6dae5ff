/*
 * Enters the bus service components in the type registry, pairing a C++ type with a string name in
 * each call. The caller passes in the registry and no state is kept here. Nothing here registers
 * itself, so a new service component needs its own include and its own Add call.
 */
#include "services/ServicesTypes.h"

#include "core/TypeRegistry.h"
#include "services/BarrierController.h"
#include "services/CollisionAndTriggerHandler.h"
#include "services/DamageController.h"
#include "services/FuelConsumption.h"
#include "services/GarageController.h"
#include "services/GetCarPositionOnRoad.h"
#include "services/GroundCollider.h"
#include "services/HideObjectOnTrigger.h"
#include "services/TirednessController.h"
#include "services/VehicleCollisionDetection.h"
#include "services/VehicleFuelFilling.h"
#include "services/VehicleMaintenance.h"
#include "services/VehicleWashService.h"

namespace busline {

void RegisterServicesTypes(TypeRegistry& types) {
    // The name is written out apart from the class, so renaming the C++ type does not change the
    // string it is registered under.
    types.Add<FuelConsumption>("FuelConsumption");
    types.Add<DamageController>("DamageController");
    types.Add<VehicleCollisionDetection>("VehicleCollisionDetection");
    types.Add<GetCarPositionOnRoad>("GetCarPositionOnRoad");
    types.Add<GroundCollider>("GroundCollider");
    types.Add<BarrierController>("BarrierController");
    types.Add<GarageController>("GarageController");
    types.Add<HideObjectOnTrigger>("HideObjectOnTrigger");
    types.Add<CollisionAndTriggerHandler>("CollisionAndTriggerHandler");
    types.Add<VehicleFuelFilling>("VehicleFuelFilling");
    types.Add<VehicleMaintenance>("VehicleMaintenance");
    types.Add<VehicleWashService>("VehicleWashService");
    types.Add<TirednessController>("TirednessController");
}

}  // namespace busline
