/*
 * Adds the road types to the caller's registry, each under a text key spelled separately from the
 * class, so renaming a class leaves its key unchanged.
 */
#include "roads/RoadsTypes.h"

#include "core/TypeRegistry.h"
#include "roads/DetailDistance.h"
#include "roads/NightLights.h"
#include "roads/RendererTint.h"
#include "roads/RoadNetwork.h"

namespace busline {

void RegisterRoadsTypes(TypeRegistry& types) {
    types.Add<RoadNetwork>("RoadNetwork");
    types.Add<RendererTint>("RendererTint");
    types.Add<NightLights>("NightLights");
    types.Add<DetailDistance>("DetailDistance");
}

}  // namespace busline
