#pragma once

namespace busline {

class TypeRegistry;

// Registers Minimap, MinimapCompass, MinimapMarker, Joystick and TouchPad.
void RegisterHudTypes(TypeRegistry& types);

}  // namespace busline
