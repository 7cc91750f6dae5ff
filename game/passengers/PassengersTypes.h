#pragma once

namespace busline {

class TypeRegistry;

// Registers the trip's components by name: stops, roster, walkers, seats.
void RegisterPassengersTypes(TypeRegistry& types);

}  // namespace busline
