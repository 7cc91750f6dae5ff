/*
 * Declares the call that adds the vehicle components to a registry.
 */
#pragma once

namespace busline {
class TypeRegistry;
void RegisterVehicleTypes(TypeRegistry& types);
}  // namespace busline
