#pragma once

namespace busline {

class TypeRegistry;

// Registers every UI component type by its class name, bases first.
void RegisterUiTypes(TypeRegistry& types);

}  // namespace busline
