#include "avatar/AvatarTypes.h"

#include "avatar/AnimationController.h"
#include "avatar/LightFlicker.h"
#include "avatar/SteeringWheelRotation.h"
#include "avatar/ThirdPersonCamera.h"
#include "avatar/ThirdPersonController.h"
#include "avatar/TyreSpin.h"
#include "avatar/VehicleEnterExitTPC.h"
#include "core/TypeRegistry.h"

namespace busline {

void RegisterAvatarTypes(TypeRegistry& types) {
    types.Add<ThirdPersonController>("ThirdPersonController");
    types.Add<AnimationController>("AnimationController");
    types.Add<ThirdPersonCamera>("ThirdPersonCamera");
    types.Add<VehicleEnterExitTPC>("VehicleEnterExitTPC");
    types.Add<SteeringWheelRotation>("SteeringWheelRotation");
    types.Add<TyreSpin>("TyreSpin");
    types.Add<LightFlicker>("LightFlicker");
}

}  // namespace busline
