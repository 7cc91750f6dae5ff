/*
 * Fills a type registry with the vehicle components, pairing each C++ class with a name in text.
 */
#include "vehicle/VehicleTypes.h"

#include "vehicle/CarController.h"
#include "vehicle/ChaseCamera.h"
#include "vehicle/DrivingControls.h"
#include "vehicle/EngineSound.h"
#include "vehicle/EnterExitVehicle.h"
#include "vehicle/GearButton.h"
#include "vehicle/Horn.h"
#include "vehicle/IndicatorSound.h"
#include "vehicle/VehicleCameraSettings.h"

namespace busline {

void RegisterVehicleTypes(TypeRegistry& types) {
    // The string is separate from the class name: renaming the class leaves it as it is, while
    // changing the string breaks data that uses it.
    types.Add<CarController>("CarController");
    types.Add<VehicleCameraSettings>("VehicleCameraSettings");
    types.Add<ChaseCamera>("ChaseCamera");
    types.Add<EnterExitVehicle>("EnterExitVehicle");
    types.Add<GearButton>("GearButton");
    types.Add<DrivingControls>("DrivingControls");
    types.Add<EngineSound>("EngineSound");
    types.Add<IndicatorSound>("IndicatorSound");
    types.Add<Horn>("Horn");
}

}  // namespace busline
