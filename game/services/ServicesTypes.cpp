#include "services/ServicesTypes.h"

#include "core/TypeRegistry.h"
#include "services/FuelConsumption.h"

namespace busline {

void RegisterServicesTypes(TypeRegistry& types) { types.Add<FuelConsumption>("FuelConsumption"); }

}  // namespace busline
