#pragma once
#include <cstdint>
#include <vector>

#include "core/Math.h"

namespace busline {

// A vertex of a code-built mesh; `tint` multiplies the material colour, so one
// mesh can carry a darker window band or a brown trunk under a green crown.
struct MeshVertex {
    Vec3 position;
    Vec3 normal;
    Vec3 tint{1.0f, 1.0f, 1.0f};
};

// Triangles wind counter-clockwise seen from outside: (b - a) x (c - a)
// points along the outward normal.
struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<std::uint32_t> indices;

    std::size_t triangleCount() const { return indices.size() / 3; }
};

}  // namespace busline
