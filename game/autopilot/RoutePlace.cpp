/*
 * Projects a ground position onto each route segment within a limited window and returns the
 * closest hit.
 */
#include "autopilot/RoutePlace.h"

#include <algorithm>

namespace busline {

RoutePlace NearestOnRoute(const std::vector<Vec3>& route, const Vec3& position, std::size_t from, std::size_t window) {
    RoutePlace best;
    best.segment = from;
    const Vec2 p{position.x, position.z};
    for (std::size_t i = from; i + 1 < route.size() && i < from + window; ++i) {
        const Vec2 a{route[i].x, route[i].z}, b{route[i + 1].x, route[i + 1].z};
        const Vec2 ab = b - a;
        // The floor on the squared length avoids dividing by zero where two points coincide; t
        // then comes out as 0.
        const float t = std::clamp(glm::dot(p - a, ab) / std::max(glm::dot(ab, ab), 1e-6f), 0.0f, 1.0f);
        const float d = glm::length(p - (a + ab * t));
        if (d < best.distance) best = {i, t, d};
    }
    return best;
}

}  // namespace busline
