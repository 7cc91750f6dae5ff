#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "gfx/MeshData.h"

namespace busline {

// The meshes MeshRenderer.mesh names, built by code and unit-sized so the
// object's scale sizes them. Centred on the origin: "box" (1 m cube),
// "sphere" and "cylinder" (1 m across, 1 m tall), "capsule" (0.5 m across,
// 1 m tall), "wheel" (1 m across, 1 m wide along X, the axle), "bus_body"
// (1 m cube with a dark window band and windscreen at +Z), "person_torso",
// "person_head". Lying at y = 0 facing up: "plane", "road" (asphalt with a
// dashed centre line along Z). Standing on y = 0 and 1 m tall: "tree",
// "shelter" (open towards +Z), "building". Hanging down 1 m from the origin
// (so the joint is the pivot): "person_limb".
class MeshLibrary {
public:
    static std::optional<MeshData> Build(std::string_view name);
    static const std::vector<std::string>& Names();
};

}  // namespace busline
