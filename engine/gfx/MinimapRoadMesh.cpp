/*
 * Turns road centre lines into triangles for the minimap in two stages. Sync prepares each road's
 * edge directions and bounds in world metres, and repeats this only for a new geometry revision.
 * Emit then widens the roads near the centre, converts their corners to map space and appends them
 * to the caller's list, so one set of ribbons serves both outline and surface.
 */
#include "gfx/MinimapRoadMesh.h"

#include <algorithm>
#include <cmath>

#include "hud/MinimapGeometry.h"

namespace busline {
namespace {
Vec2 Left(Vec2 d) { return {-d.y, d.x}; }

float SegmentDistance(Vec2 p, Vec2 a, Vec2 b) {
    const Vec2 ab = b - a;
    // Clamping holds the nearest point between the ends, and the small floor avoids dividing by
    // zero when both ends coincide.
    const float t = std::clamp(glm::dot(p - a, ab) / std::max(glm::dot(ab, ab), 1e-6f), 0.0f, 1.0f);
    return glm::length(p - (a + ab * t));
}
}  // namespace

// Needs at least two points, which Sync checks before calling.
MinimapRoadMesh::Ribbon MinimapRoadMesh::Build(const std::vector<Vec2>& points, float width) {
    Ribbon r;
    r.points = points;
    r.halfWidth = width * 0.5f;
    r.low = r.high = points.front();
    for (std::size_t i = 0; i < points.size(); ++i) {
        r.low = glm::min(r.low, points[i]);
        r.high = glm::max(r.high, points[i]);
        // The clamped indices give the first point its outgoing segment twice and the last its
        // incoming one twice, so the ends are cut square.
        const Vec2 in = glm::normalize(points[std::max<std::size_t>(i, 1)] - points[std::max<std::size_t>(i, 1) - 1]);
        const Vec2 out = glm::normalize(points[std::min(i + 1, points.size() - 1)] - points[std::min(i + 1, points.size() - 1) - 1]);
        const Vec2 bisector = Left(in) + Left(out);
        const float len = glm::length(bisector);
        if (len < 1e-4f) {
            r.sides.push_back(Left(in));  // a hairpin: keep the incoming side
            continue;
        }
        // Lengthening the bisector keeps the road's width through a bend. For a right-angle left
        // turn from (1, 0) to (0, 1), the unit bisector is (-0.707, 0.707), the stretch 1.414 and
        // the stored side (-1, 1).
        const Vec2 miter = bisector / len;
        // Sharp bends would throw the corner far out; two half widths is plenty.
        const float stretch = std::min(1.0f / std::max(glm::dot(miter, Left(in)), 1e-3f), 2.0f);
        r.sides.push_back(miter * stretch);
    }
    return r;
}

void MinimapRoadMesh::Sync(const MinimapGeometry& geometry) {
    // The flag forces the first build even if the geometry's revision equals the initial 0.
    if (built_ && geometry.revision() == revision_) return;
    ribbons_.clear();
    for (const MinimapRoad& road : geometry.roads()) {
        if (road.points.size() >= 2) ribbons_.push_back(Build(road.points, road.width));
    }
    revision_ = geometry.revision();
    built_ = true;
}

void MinimapRoadMesh::Cap(const MinimapFrame& frame, Vec2 at, float radius, std::vector<Vec2>& out) {
    const Vec2 centre = frame.ToMap(at);
    const float r = radius * frame.inverseRadius;
    // Twelve segments make each wedge 30 degrees. A circle looks the same however the map is
    // turned, so only its centre and radius are converted.
    constexpr float step = 6.28318530718f / float(kCapSegments);
    for (int i = 0; i < kCapSegments; ++i) {
        const float a0 = step * float(i), a1 = step * float(i + 1);
        out.insert(out.end(), {centre, centre + r * Vec2(std::cos(a0), std::sin(a0)), centre + r * Vec2(std::cos(a1), std::sin(a1))});
    }
}

void MinimapRoadMesh::Emit(const MinimapFrame& frame, float reachMetres, float extraMetres, std::vector<Vec2>& out) const {
    for (const Ribbon& r : ribbons_) {
        const float half = r.halfWidth + extraMetres;
        const float near = reachMetres + half;
        const Vec2 c = frame.centre;
        // A cheap test against the whole road's bounds comes first, then each segment is measured
        // on its own. Half the width is included because a road's edge can be in reach while its
        // centre line is not.
        if (c.x < r.low.x - near || c.x > r.high.x + near || c.y < r.low.y - near || c.y > r.high.y + near) continue;
        for (std::size_t i = 0; i + 1 < r.points.size(); ++i) {
            const Vec2 a = r.points[i], b = r.points[i + 1];
            if (SegmentDistance(c, a, b) > near) continue;
            const Vec2 al = frame.ToMap(a + r.sides[i] * half), ar = frame.ToMap(a - r.sides[i] * half);
            const Vec2 bl = frame.ToMap(b + r.sides[i + 1] * half), br = frame.ToMap(b - r.sides[i + 1] * half);
            out.insert(out.end(), {al, ar, br, al, br, bl});
        }
        // Round ends fill the junctions where roads meet.
        for (const Vec2& end : {r.points.front(), r.points.back()}) {
            if (glm::distance(end, c) <= near) Cap(frame, end, half, out);
        }
    }
}

}  // namespace busline
