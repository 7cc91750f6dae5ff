#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "content/MeshData.h"

namespace busline {

// The city's traffic, made by code: per kind ("traffic_car", "traffic_van",
// "traffic_bus") a "<kind>_body" (the paint: draw it in the car's colour)
// and a "<kind>_trim" (glass, wheels, lamps, bumpers: draw with white).
// Made in metres standing on y = 0, centred, the front towards +Z, and
// shrunk by kUnitMetres like the buses, so an object showing one has scale
// kUnitMetres. A car is 4.4 m long and 1.8 m wide, a van 5.4 m by 2.0 m, a
// bus 11.5 m by 2.5 m.
class TrafficMeshes {
public:
    static constexpr float kUnitMetres = 8.0f;

    static std::optional<MeshData> Build(std::string_view name);
    static const std::vector<std::string>& Names();
};

}  // namespace busline
