#pragma once

namespace busline {

class TypeRegistry;

// Registers Sky for scene files.
void RegisterSkyTypes(TypeRegistry& types);

}  // namespace busline
