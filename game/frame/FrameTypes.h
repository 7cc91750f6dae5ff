#pragma once

namespace busline {

class TypeRegistry;

// Every component type of the game frame, by name, so scene files can use them.
void RegisterFrameTypes(TypeRegistry& types);

}  // namespace busline
