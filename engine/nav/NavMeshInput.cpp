/*
 * Gathers triangles into two separate soups, walkable and obstacle, and hashes them. The rectangle
 * and box helpers only generate vertices and indices, then go through the same public calls as
 * outside meshes, so Append validates and merges everything. Because the soups only grow, indices
 * stored earlier stay valid.
 */
#include "nav/NavMeshInput.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "nav/Fnv1a.h"

namespace busline {

namespace {

// Both checks finish before the soup is touched, so a rejected mesh leaves no stray vertices
// behind.
void Append(TriangleSoup& soup, std::span<const Vec3> vertices, std::span<const uint32_t> indices, const char* what) {
    if (indices.size() % 3 != 0) {
        throw std::invalid_argument(std::string("NavMeshInput: ") + what + " index count " +
                                    std::to_string(indices.size()) + " is not a multiple of 3");
    }
    for (std::size_t i = 0; i < indices.size(); ++i) {
        if (indices[i] >= vertices.size()) {
            throw std::invalid_argument(std::string("NavMeshInput: ") + what + " index " + std::to_string(indices[i]) +
                                        " at position " + std::to_string(i) + " is out of range (" +
                                        std::to_string(vertices.size()) + " vertices)");
        }
    }
    // Incoming indices count from the caller's first vertex and must be shifted past those already
    // stored. With 4 vertices in the soup, index 2 becomes 6.
    const auto base = static_cast<uint32_t>(soup.vertices.size());
    soup.vertices.insert(soup.vertices.end(), vertices.begin(), vertices.end());
    for (uint32_t index : indices) soup.indices.push_back(base + index);
}

}  // namespace

void NavMeshInput::AddWalkable(std::span<const Vec3> vertices, std::span<const uint32_t> indices) {
    Append(walkable_, vertices, indices, "walkable");
}

void NavMeshInput::AddObstacle(std::span<const Vec3> vertices, std::span<const uint32_t> indices) {
    Append(obstacles_, vertices, indices, "obstacle");
}

void NavMeshInput::AddWalkableRectangle(const Vec3& minCorner, const Vec2& size, float maxQuadSize) {
    // Rounding up keeps quads within the limit: 25 m at 10 m gives 3 columns of about 8.33 m. At
    // least one column remains even for a zero size.
    const int nx = std::max(1, static_cast<int>(std::ceil(size.x / maxQuadSize)));
    const int nz = std::max(1, static_cast<int>(std::ceil(size.y / maxQuadSize)));
    std::vector<Vec3> vertices;
    std::vector<uint32_t> indices;
    for (int z = 0; z <= nz; ++z) {
        for (int x = 0; x <= nx; ++x) {
            // Each position is computed from the corner, not by repeated addition, so rounding
            // errors do not build up. size.y runs along Z.
            vertices.push_back(minCorner + Vec3(size.x * x / nx, 0.0f, size.y * z / nz));
        }
    }
    // Wound so the face points up (Recast's slope test uses the winding).
    for (int z = 0; z < nz; ++z) {
        for (int x = 0; x < nx; ++x) {
            // A row holds nx + 1 vertices. With nx = 2, the quad at x = 1, z = 0 has a = 1, b = 2,
            // c = 4, d = 5.
            const auto a = static_cast<uint32_t>(z * (nx + 1) + x);
            const uint32_t b = a + 1, c = a + static_cast<uint32_t>(nx + 1), d = c + 1;
            indices.insert(indices.end(), {a, c, b, b, c, d});
        }
    }
    AddWalkable(vertices, indices);
}

void NavMeshInput::AddObstacleBox(const Vec3& center, const Vec3& halfExtents, float yawRadians) {
    const float c = std::cos(yawRadians), s = std::sin(yawRadians);
    // The box's half axes after the turn. A yaw of 90 degrees sends local X to -Z and local Z to
    // +X.
    const Vec3 axisX = Vec3(c, 0.0f, -s) * halfExtents.x;
    const Vec3 axisZ = Vec3(s, 0.0f, c) * halfExtents.z;
    const Vec3 axisY = Vec3(0.0f, halfExtents.y, 0.0f);
    std::vector<Vec3> corners;
    for (int i = 0; i < 8; ++i) {
        // The bits of i choose the side: bit 0 for X, bit 1 for Y, bit 2 for Z. Corner 5 is +X,
        // -Y, +Z; kFaces relies on this numbering.
        corners.push_back(center + axisX * ((i & 1) ? 1.0f : -1.0f) + axisY * ((i & 2) ? 1.0f : -1.0f) +
                          axisZ * ((i & 4) ? 1.0f : -1.0f));
    }
    // Solids are never walkable, so the winding does not matter here.
    static constexpr uint32_t kFaces[] = {
        0, 1, 3, 0, 3, 2, 4, 6, 7, 4, 7, 5, 0, 4, 5, 0, 5, 1, 2, 3, 7, 2, 7, 6, 0, 2, 6, 0, 6, 4, 1, 5, 7, 1, 7, 3,
    };
    AddObstacle(corners, kFaces);
}

uint64_t NavMeshInput::Hash() const {
    Fnv1a hash;
    for (const TriangleSoup* soup : {&walkable_, &obstacles_}) {
        // Hashing the counts marks where each list ends. The fixed soup order makes moving a mesh
        // from walkable to obstacle change the key, as does adding the same meshes in another
        // order.
        hash.Add(soup->vertices.size());
        for (const Vec3& v : soup->vertices) hash.Add(v.x).Add(v.y).Add(v.z);
        hash.Add(soup->indices.size());
        for (uint32_t index : soup->indices) hash.Add(index);
    }
    return hash.Value();
}

}  // namespace busline
