#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "content/MeshData.h"

namespace busline {

// The buses, made by code. Per bus kind ("citybus", "coach", "minibus"):
//   <kind>_body      the paint: lower body, roof, rear corner posts. The
//                    renderer's material colour is the paint colour.
//   <kind>_trim      pillars, seals, bumpers, lamp lenses, grilles, plates,
//                    mirrors, wheel arches, roof unit (draw with white).
//   <kind>_glass     side panes, windscreen, rear window (draw Transparent).
//   <kind>_interior  floor, steps, linings, seats, dashboard, poles.
//   <kind>_lights    destination signs, ceiling lamps, side markers (Unlit).
//   <kind>_door, <kind>_door_glass                passenger door leaf (1.2 m)
//   <kind>_driver_door, <kind>_driver_door_glass  driver's door leaf (0.9 m)
// These are made in metres about the bus's ground centre (door leaves about
// their door object, which sits on the side at the door's sill height and
// centre) and shrunk by kUnitMetres, so the renderer's unit-mesh culling
// holds: the object showing one has scale kUnitMetres. Passenger leaves face
// out along +X (the kerb side), the driver's along -X.
// Unit meshes, scaled by their objects: "bus_wheel" (1 m across, axle along
// X), "bus_wheel_twin" (a twin-tyred rear wheel, 1 m across), "bus_steering_wheel"
// (1 m across in the XY plane, column along Z), "bus_lamp" (a lens in a 1 m
// box, facing +Z and -Z).
class VehicleMeshes {
public:
    static constexpr float kUnitMetres = 8.0f;

    static std::optional<MeshData> Build(std::string_view name);
    static const std::vector<std::string>& Names();
    // The scale an object showing the named mesh needs: kUnitMetres for the
    // meshes made in metres, 1 for the unit parts and for names not here.
    static float UnitMetres(std::string_view name);
};

}  // namespace busline
