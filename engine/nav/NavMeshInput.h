#pragma once
// The geometry a navmesh is built from: surfaces people may walk on, and solids
// (walls, buildings, street furniture) that carve holes out of them. Moving things
// such as the bus are not part of it: the crowd steers around those.
#include <cstdint>
#include <span>
#include <vector>

#include "core/Math.h"

namespace busline {

struct TriangleSoup {
    std::vector<Vec3> vertices;
    std::vector<uint32_t> indices;  // three per triangle

    std::size_t TriangleCount() const { return indices.size() / 3; }
};

class NavMeshInput {
public:
    // Walkable faces must point up (cross(b - a, c - a) has +Y): Recast's slope test
    // reads the winding. Throws std::invalid_argument naming the offending index
    // when the triangles do not fit the vertices; nothing is added then.
    void AddWalkable(std::span<const Vec3> vertices, std::span<const uint32_t> indices);
    void AddObstacle(std::span<const Vec3> vertices, std::span<const uint32_t> indices);

    // A flat walkable rectangle in the XZ plane, split into quads of at most
    // maxQuadSize so no triangle is huge.
    void AddWalkableRectangle(const Vec3& minCorner, const Vec2& size, float maxQuadSize = 10.0f);
    // A solid box; yaw turns it about the vertical axis.
    void AddObstacleBox(const Vec3& center, const Vec3& halfExtents, float yawRadians = 0.0f);

    const TriangleSoup& Walkable() const { return walkable_; }
    const TriangleSoup& Obstacles() const { return obstacles_; }
    bool Empty() const { return walkable_.indices.empty(); }

    // FNV-1a over every vertex and index: a cache key for a baked navmesh.
    uint64_t Hash() const;

private:
    TriangleSoup walkable_;
    TriangleSoup obstacles_;
};

}  // namespace busline
