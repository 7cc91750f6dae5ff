/*
 * Declares the call that enters the service components in a registry.
 */
#pragma once

namespace busline {

class TypeRegistry;

void RegisterServicesTypes(TypeRegistry& types);

}  // namespace busline
