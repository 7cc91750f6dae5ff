#pragma once
#include <vector>

#include "core/Math.h"
#include "roads/RoadLayout.h"

namespace busline {

// Between two neighbouring roads at a junction square: the curve an edge
// line takes from one road round to the next, and the corners of the square
// that lie beyond it (from the curve's end back towards its start), so the
// curve plus those corners outline the asphalt left over outside the roads.
struct JunctionCorner {
    std::vector<Vec3> curve;
    std::vector<Vec3> beyond;
};

class JunctionCorners {
public:
    // `inset`: how far inside each road's edge the curve starts.
    static std::vector<JunctionCorner> At(const RoadLayout& layout, int node, float inset);
};

}  // namespace busline
