#pragma once
#include <cstddef>
#include <vector>

#include "core/Math.h"

namespace busline {

// Where a position stands on a route (a polyline on the ground).
struct RoutePlace {
    std::size_t segment = 0;  // from route[segment] to route[segment + 1]
    float t = 0.0f;           // how far along that segment, 0 to 1
    float distance = 1e30f;   // metres from the position, on the ground
};

// The nearest point to `position`, heights ignored, on the `window` segments
// from segment `from` on. Searching only a little way on from the last place
// keeps a route that loops back past itself from sending the bus back.
RoutePlace NearestOnRoute(const std::vector<Vec3>& route, const Vec3& position, std::size_t from, std::size_t window);

}  // namespace busline
