#pragma once

namespace busline {

class TypeRegistry;

// RoadNetwork, RendererTint, NightLights and DetailDistance, for scene and template files.
void RegisterRoadsTypes(TypeRegistry& types);

}  // namespace busline
