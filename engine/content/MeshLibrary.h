#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "content/MeshData.h"

namespace busline {

// The meshes MeshRenderer.mesh names, built by code and unit-sized so the
// object's scale sizes them: every vertex lies within about 1 m of the
// origin, which the renderer's culling relies on. Centred on the origin:
// "box" (1 m cube), "sphere" and "cylinder" (1 m across, 1 m tall),
// "capsule" (0.5 m across, 1 m tall), "wheel" (1 m across, 1 m wide along X,
// the axle), "bus_body" (1 m cube with a dark window band and windscreen at
// +Z). Lying at y = 0 facing up: "plane", "road" (asphalt with a dashed
// centre line along Z). Standing on y = 0 and 1 m tall: "tree", "shelter"
// (open towards +Z), "building". Hanging down 1 m from the origin (so the
// joint is the pivot): "person_limb".
// More families, listed where they are made: the buses (VehicleMeshes.h),
// people's body parts (PeopleMeshes.h), bus stops and service bays
// (PropMeshes.h), the traffic (TrafficMeshes.h) and the city's furniture
// (CityMeshes.h).
class MeshLibrary {
public:
    static std::optional<MeshData> Build(std::string_view name);
    static const std::vector<std::string>& Names();
};

}  // namespace busline
