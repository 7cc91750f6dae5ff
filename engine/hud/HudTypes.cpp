/*
 * Binds each HUD component class to a type name in the given registry; the names are separate
 * string literals, so renaming a class here leaves the name it is registered under unchanged.
 */
#include "hud/HudTypes.h"

#include "core/TypeRegistry.h"
#include "hud/Joystick.h"
#include "hud/Minimap.h"
#include "hud/MinimapCompass.h"
#include "hud/MinimapMarker.h"
#include "hud/SteeringControlsSwitch.h"
#include "hud/TiltIndicator.h"
#include "hud/TouchPad.h"

namespace busline {

void RegisterHudTypes(TypeRegistry& types) {
    types.Add<Minimap>("Minimap");
    types.Add<MinimapCompass>("MinimapCompass");
    types.Add<MinimapMarker>("MinimapMarker");
    types.Add<Joystick>("Joystick");
    types.Add<TouchPad>("TouchPad");
    types.Add<SteeringControlsSwitch>("SteeringControlsSwitch");
    types.Add<TiltIndicator>("TiltIndicator");
}

}  // namespace busline
