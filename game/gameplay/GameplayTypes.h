#pragma once

namespace busline {

class TypeRegistry;

// The gameplay scene's hub, timer and HUD components, by name.
void RegisterGameplayTypes(TypeRegistry& types);

}  // namespace busline
