#pragma once

namespace busline {

class TypeRegistry;

// Every component type the engine and the game know, by name, so scene files
// can use them.
void RegisterGameTypes(TypeRegistry& types);

}  // namespace busline
