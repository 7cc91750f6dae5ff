#pragma once
#include <vector>

#include "core/Math.h"
#include "roads/RoadLayout.h"
#include "roads/TiledMesh.h"

namespace busline {

// Paint on the asphalt, as thin strips a little above it: edge lines, lane
// and centre lines, stop lines and zebra crossings at junction approaches,
// give-way lines where roads join a roundabout, and edge lines rounding the
// junction corners. Junction squares get no lane or centre lines.
class RoadMarkings {
public:
    static constexpr float kLift = 0.02f;  // above the asphalt
    static constexpr float kEdgeInset = 0.25f;  // edge line centre from the road's edge
    static inline const Vec3 kWhite{0.93f, 0.93f, 0.9f};

    explicit RoadMarkings(const RoadLayout& layout) : layout_(layout) {}

    void Paint(TiledMesh& out) const;

private:
    // What the approach to a junction looks like from one road end.
    struct Approach {
        bool junction = false;
        bool giveWay = false;     // into a roundabout
        float zebraNear = 0.0f;   // distances from the road end
        float zebraFar = 0.0f;
        float lineAt = 0.0f;      // stop or give-way line, from the road end
    };

    Approach ApproachAt(int node, bool oneWayRoad) const;
    void PaintRoad(int road, TiledMesh& out) const;
    void PaintApproach(int road, bool atStart, const Approach& approach, TiledMesh& out) const;
    void PaintCorners(int node, TiledMesh& out) const;

    // A strip along road `road` from s0 to s1 between offsets o0 < o1, cut into short pieces.
    void Strip(const LaidRoad& road, float s0, float s1, float o0, float o1, TiledMesh& out) const;
    // Solid or dashed line centred `offset` to the right, skipping the `gaps` (s ranges).
    void Line(const LaidRoad& road, float s0, float s1, float offset, float width, float dash, float gap,
              const std::vector<Vec2>& gaps, TiledMesh& out) const;
    // A strip following a polyline on the ground.
    static void Curve(const std::vector<Vec3>& points, float width, TiledMesh& out);

    const RoadLayout& layout_;
};

}  // namespace busline
