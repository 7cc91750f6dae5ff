#pragma once
#include <map>
#include <utility>
#include <vector>

#include "core/Math.h"
#include "roads/RoadLayout.h"

namespace busline {

// How far a point on the ground plan is from the nearest road edge, looked
// up through a coarse grid of centreline segments so scattering hundreds of
// trees stays cheap. Junction squares count as road.
class RoadProximity {
public:
    static constexpr float kReach = 40.0f;  // farther than this reads as "far"

    explicit RoadProximity(const RoadLayout& layout);

    // Metres from the nearest asphalt edge (negative on the road), at most kReach.
    float Clearance(const Vec3& point) const;

private:
    struct Segment {
        Vec3 a, b;
        float halfWidth;
    };
    using Cell = std::pair<int, int>;
    Cell CellOf(float x, float z) const;

    std::vector<Segment> segments_;
    std::vector<std::pair<Vec3, float>> squares_;  // junction centre, half size
    std::map<Cell, std::vector<int>> grid_;
};

}  // namespace busline
