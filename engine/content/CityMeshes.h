#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "content/MeshData.h"

namespace busline {

// The city's unit meshes: trees and street furniture, standing on y = 0 with
// their front (lamp arm, signal faces, bench seat) towards +Z, scaled to fit
// within 1 m like the rest of the library. NaturalScale gives the uniform
// scale back to their size in metres. "tree_round" (broadleaf, 7 m),
// "tree_cone" (conifer, 8 m), "street_lamp" (8 m pole, head 3.6 m out
// along +Z), "bench" (1.8 m), "bin" (1 m), "traffic_light" (4.2 m pole, signal
// head facing +Z, its lenses dark: the game lights them), "flower_bed" (a
// round planter, 6 m across). "street_lamp_glow" is the lamp's lens, placed
// like the lamp, lit at night.
class CityMeshes {
public:
    static std::optional<MeshData> Build(std::string_view name);
    static const std::vector<std::string>& Names();
    // Uniform scale from the unit mesh to metres; 1 for names not listed here.
    static float NaturalScale(std::string_view name);
};

}  // namespace busline
