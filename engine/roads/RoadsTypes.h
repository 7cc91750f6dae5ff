#pragma once

namespace busline {

class TypeRegistry;

// RoadNetwork and RendererTint, for scene and template files.
void RegisterRoadsTypes(TypeRegistry& types);

}  // namespace busline
