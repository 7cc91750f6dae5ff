#pragma once
#include <utility>

#include "roads/RoadLayout.h"
#include "roads/TiledMesh.h"

namespace busline {

// What the kerb and pavement colliders look like: a concrete kerb stone
// along each road edge and a paved walk behind it, in slabs, standing on the
// ground, and paving over the junction squares' corners outside the roads;
// none along the map's driveways.
// Drawn only; the colliders are built apart.
class StreetEdges {
public:
    StreetEdges(const RoadLayout& layout, float kerbThickness, float kerbHeight, float pavementHeight, float groundDepth)
        : layout_(layout), kerbThickness_(kerbThickness), kerbHeight_(kerbHeight), pavementHeight_(pavementHeight),
          groundDepth_(groundDepth) {}

    void Paint(TiledMesh& out) const;

private:
    void PaintCorners(int node, TiledMesh& out) const;
    // `closed`: whether the piece's start and end face a junction or a driveway.
    void PaintSide(const LaidRoad& road, float side, float s0, float s1, std::pair<bool, bool> closed, TiledMesh& out) const;

    const RoadLayout& layout_;
    float kerbThickness_;
    float kerbHeight_;
    float pavementHeight_;
    float groundDepth_;  // how far below the road the walls reach, down into the ground
};

}  // namespace busline
