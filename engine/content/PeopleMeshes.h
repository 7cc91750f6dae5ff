#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "content/MeshData.h"

namespace busline {

// People's body parts, unit-sized so each template's scales make its build.
// The material colour is the part's colour (skin, shirt, trousers, hair);
// tints only shade it (eyes, brows, soles).
//   Centred in a 1 m box: "person_torso", "person_torso_heavy",
//   "person_torso_slim" (hips at -Y, shoulders and neck base at +Y, chest
//   +Z); "person_head" (neck, face toward +Z, ears, eyes, nose, mouth).
//   Hair, drawn with the head's transform: "person_hair_short",
//   "person_hair_long" (reaching down to -0.75), "person_hair_bun",
//   "person_hair_cap" (a peaked cap), "person_hair_beard", "person_hair_ring"
//   (a balding fringe).
//   Hanging 1 m down from the joint at the origin: "person_arm", "person_leg",
//   "person_hand".
//   Centred in a 1 m box: "person_skirt" (waist up, hem 1 m across) and
//   "person_shoe" (sole down, toe toward +Z, ankle at the top centre).
class PeopleMeshes {
public:
    static std::optional<MeshData> Build(std::string_view name);
    static const std::vector<std::string>& Names();
};

}  // namespace busline
