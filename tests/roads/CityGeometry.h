/*
 * Answers plan-view questions on x and z: how far a point is from a polyline, whether it lies on a
 * road or a junction square, and whether a triangle covers it. Asphalt first rejects roads by
 * bounding box, then measures the distance to the centreline, and turns to the junctions only when
 * no road holds the point.
 */
#pragma once
#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "roads/RoadLayout.h"

namespace busline::test {

// Geometry the city's drawing checks share.

inline float DistanceToPolyline(const Vec3& p, const std::vector<Vec3>& line) {
    float best = 1e9f;
    for (std::size_t i = 0; i + 1 < line.size(); ++i) {
        const Vec2 q{p.x, p.z}, a{line[i].x, line[i].z}, b{line[i + 1].x, line[i + 1].z};
        const Vec2 ab = b - a;
        // The floor under the squared length avoids zero over zero for a repeated point. Past the
        // end the clamp holds: on a segment from x 0 to 10, a point at x 14 gives 1.4, cut to 1.
        const float t = glm::clamp(glm::dot(q - a, ab) / std::max(glm::dot(ab, ab), 1e-9f), 0.0f, 1.0f);
        best = std::min(best, glm::distance(q, a + ab * t));
    }
    return best;
}

// The roads' asphalt and the junction squares, for asking whether a point is on them.
class Asphalt {
public:
    explicit Asphalt(const RoadLayout& layout) : layout_(layout) {
        for (const LaidRoad& road : layout.roads()) {
            Vec3 lo(1e9f), hi(-1e9f);
            for (const Vec3& p : road.line.points()) lo = glm::min(lo, p), hi = glm::max(hi, p);
            // One box per road in the order of roads(), since Contains pairs them by index. The
            // spare metre leaves room for margins down to -1.
            boxes_.push_back({lo - Vec3(road.halfWidth + 1.0f), hi + Vec3(road.halfWidth + 1.0f)});
        }
    }
    // On it, `margin` inside its edges (a negative margin reaches past them).
    bool Contains(const Vec3& p, float margin) const {
        for (std::size_t r = 0; r < layout_.roads().size(); ++r) {
            const auto& [lo, hi] = boxes_[r];
            if (p.x < lo.x || p.x > hi.x || p.z < lo.z || p.z > hi.z) continue;
            const LaidRoad& road = layout_.roads()[r];
            if (DistanceToPolyline(p, road.line.points()) < road.halfWidth - margin) return true;
        }
        for (std::size_t n = 0; n < layout_.map().nodes.size(); ++n) {
            const float r = layout_.JunctionRadius(static_cast<int>(n)) - margin;
            if (r <= 0.0f) continue;
            const Vec3 along = layout_.JunctionAxis(static_cast<int>(n)), across{along.z, 0.0f, -along.x};
            const Vec3 d = p - layout_.map().nodes[n].position;
            if (std::abs(glm::dot(d, along)) < r && std::abs(glm::dot(d, across)) < r) return true;
        }
        return false;
    }

private:
    // Kept by reference, so the layout must outlive this object.
    const RoadLayout& layout_;
    std::vector<std::pair<Vec3, Vec3>> boxes_;
};

inline bool Inside(const Vec3& p, const Vec3& a, const Vec3& b, const Vec3& c) {
    auto side = [](const Vec3& o, const Vec3& u, const Vec3& q) { return (u.x - o.x) * (q.z - o.z) - (u.z - o.z) * (q.x - o.x); };
    const float d1 = side(a, b, p), d2 = side(b, c, p), d3 = side(c, a, p);
    // Only mixed signs mean outside, so either winding works and points on an edge count as
    // inside.
    return !((d1 < 0 || d2 < 0 || d3 < 0) && (d1 > 0 || d2 > 0 || d3 > 0));
}

}  // namespace busline::test
