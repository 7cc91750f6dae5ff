/*
 * Adds the Sky component to a type registry under the name "Sky".
 */
#include "sky/SkyTypes.h"

#include "core/TypeRegistry.h"
#include "sky/Sky.h"

namespace busline {

void RegisterSkyTypes(TypeRegistry& types) { types.Add<Sky>("Sky"); }

}  // namespace busline
