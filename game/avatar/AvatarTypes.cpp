/*
 * Adds the avatar, cockpit and camera types to the type registry, each under a name spelled like
 * its class.
 */
#include "avatar/AvatarTypes.h"

#include "avatar/AnimationController.h"
#include "avatar/CamMovement.h"
#include "avatar/CamRotate.h"
#include "avatar/CameraOrbit.h"
#include "avatar/CloseCameraFade.h"
#include "avatar/MouseLook2.h"
#include "avatar/ScreenShotScript.h"
#include "avatar/LightFlicker.h"
#include "avatar/SteeringWheelRotation.h"
#include "avatar/ThirdPersonCamera.h"
#include "avatar/ThirdPersonController.h"
#include "avatar/TyreSpin.h"
#include "avatar/VehicleEnterExitTPC.h"
#include "core/TypeRegistry.h"

namespace busline {

// The names are plain text, separate from the classes, so renaming a class leaves its registered
// name as it was. Add is instantiated here for each class, which is why all their headers are
// included above.
void RegisterAvatarTypes(TypeRegistry& types) {
    types.Add<ThirdPersonController>("ThirdPersonController");
    types.Add<AnimationController>("AnimationController");
    types.Add<ThirdPersonCamera>("ThirdPersonCamera");
    types.Add<VehicleEnterExitTPC>("VehicleEnterExitTPC");
    types.Add<SteeringWheelRotation>("SteeringWheelRotation");
    types.Add<TyreSpin>("TyreSpin");
    types.Add<LightFlicker>("LightFlicker");
    types.Add<CameraOrbit>("CameraOrbit");
    types.Add<MouseLook2>("MouseLook2");
    types.Add<CamMovement>("CamMovement");
    types.Add<CamRotate>("CamRotate");
    types.Add<CloseCameraFade>("CloseCameraFade");
    types.Add<ScreenShotScript>("ScreenShotScript");
}

}  // namespace busline
