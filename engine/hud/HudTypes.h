#pragma once

namespace busline {

class TypeRegistry;

// Registers Minimap, MinimapCompass, MinimapMarker, Joystick, TouchPad,
// SteeringControlsSwitch and TiltIndicator.
void RegisterHudTypes(TypeRegistry& types);

}  // namespace busline
