#pragma once

namespace busline {

class TypeRegistry;
class Engine;

// Every component type the engine and the game know, by name, so scene files
// can use them.
void RegisterGameTypes(TypeRegistry& types);
// The engine-wide systems the game runs with (audio state, render state, ...).
void InstallGameSystems(Engine& engine);

}  // namespace busline
