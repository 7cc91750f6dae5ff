/*
 * Tells how far a point is from the nearest road or junction, up to kReach. The constructor files
 * every centreline segment in a grid, so that Clearance has to look at just one cell; junctions
 * are kept in a plain list and all tested.
 */
#include "roads/RoadProximity.h"

#include <algorithm>
#include <cmath>

namespace busline {
namespace {

constexpr float kCell = 40.0f;

float DistanceToSegment(const Vec3& p, const Vec3& a, const Vec3& b) {
    const Vec2 q{p.x, p.z}, u{a.x, a.z}, v{b.x, b.z};
    const Vec2 ab = v - u;
    const float len2 = glm::dot(ab, ab);
    // Clamping keeps the nearest point between the two ends, and a segment without length is
    // treated as a point instead of dividing by zero.
    const float t = len2 > 0.0f ? std::clamp(glm::dot(q - u, ab) / len2, 0.0f, 1.0f) : 0.0f;
    return glm::distance(q, u + ab * t);
}

}  // namespace

RoadProximity::RoadProximity(const RoadLayout& layout) {
    for (const LaidRoad& road : layout.roads()) {
        const auto& pts = road.line.points();
        for (std::size_t i = 0; i + 1 < pts.size(); ++i) {
            const int index = static_cast<int>(segments_.size());
            segments_.push_back({pts[i], pts[i + 1], road.halfWidth});
            // File the segment under every cell its padded box touches.
            const Vec3 lo = glm::min(pts[i], pts[i + 1]) - Vec3(kReach + road.halfWidth);
            const Vec3 hi = glm::max(pts[i], pts[i + 1]) + Vec3(kReach + road.halfWidth);
            const Cell c0 = CellOf(lo.x, lo.z), c1 = CellOf(hi.x, hi.z);
            for (int x = c0.first; x <= c1.first; ++x)
                for (int z = c0.second; z <= c1.second; ++z) grid_[{x, z}].push_back(index);
        }
    }
    for (std::size_t n = 0; n < layout.map().nodes.size(); ++n) {
        const float radius = layout.JunctionRadius(static_cast<int>(n));
        if (radius > 0.0f) squares_.push_back({layout.map().nodes[n].position, radius});
    }
}

RoadProximity::Cell RoadProximity::CellOf(float x, float z) const {
    // floor, not a plain cast, keeps -1 and 1 in different cells, -1 and 0.
    return {static_cast<int>(std::floor(x / kCell)), static_cast<int>(std::floor(z / kCell))};
}

float RoadProximity::Clearance(const Vec3& point) const {
    // Distances are measured on the ground plane to the road's edge, so a point on a road gives a
    // negative result.
    float best = kReach;
    if (auto it = grid_.find(CellOf(point.x, point.z)); it != grid_.end())
        for (int i : it->second) {
            const Segment& s = segments_[static_cast<std::size_t>(i)];
            best = std::min(best, DistanceToSegment(point, s.a, s.b) - s.halfWidth);
        }
    // Junction squares are turned with one of their roads; a circle of their
    // half size is close enough for keeping clear of them.
    for (const auto& [centre, half] : squares_)
        best = std::min(best, glm::distance(Vec2(point.x, point.z), Vec2(centre.x, centre.z)) - half);
    return best;
}

}  // namespace busline
