#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "content/MeshData.h"

namespace busline {

// Bus stops and service bays, made in metres and shrunk so the renderer's
// unit-mesh culling holds: the object showing one has scale kStopUnitMetres
// (the stop's parts) or kBayUnitMetres (the bays).
//   Stop, about the shelter's floor centre, open toward -X (the road):
//   "stop_shelter" (roof, posts, bench, timetable, bin), "stop_shelter_glass"
//   (draw Transparent), "stop_shelter_lights" (poster and roof lamp, Unlit);
//   "stop_sign" about the sign pole's foot (the plates face along Z).
//   Bays, about their ground centre with the way in toward +Z, each with a
//   "_lights" mesh for its signs and lamps (Unlit): "fuel_station" (canopy
//   on pillars, two pump islands, kiosk, price sign), "garage" (workshop with
//   a raised roller door, lift, bench, tyres), "wash_bay" (roofed lane with a
//   gantry; its brushes are separate "wash_brush" unit meshes, 1 m across and
//   tall, so they can turn), "rest_area" (cafe, picnic tables, benches,
//   trees, bus parking with painted lines).
class PropMeshes {
public:
    static constexpr float kStopUnitMetres = 5.0f;
    static constexpr float kBayUnitMetres = 20.0f;

    static std::optional<MeshData> Build(std::string_view name);
    static const std::vector<std::string>& Names();
    // The scale an object showing the named mesh needs: its family's unit, or
    // 1 for "wash_brush" and for names not here.
    static float UnitMetres(std::string_view name);
};

}  // namespace busline
