/*
 * Gathers quads, triangles, boxes and copies of other meshes into one growing vertex and index
 * list. The shapes take a flat normal from their winding and add corners through Vertex, while
 * Append writes transformed vertices straight into the list. Separate faces share no vertices, so
 * edges between them stay hard. Indices count from the start of the whole batch, so they stay
 * valid because vertices are only added at the end.
 */
#include "roads/MeshBatch.h"

namespace busline {

std::uint32_t MeshBatch::Vertex(const Vec3& position, const Vec3& normal, const Vec3& tint) {
    mesh_.vertices.push_back({position, normal, tint});
    return static_cast<std::uint32_t>(mesh_.vertices.size() - 1);
}

void MeshBatch::Quad(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d, const Vec3& tint) {
    // The first three corners alone set the normal, so d is taken to lie in their plane.
    Vec3 n = glm::cross(b - a, c - a);
    const float len = glm::length(n);
    if (len < 1e-10f) return;  // degenerate: nothing to see
    n /= len;
    const std::uint32_t i = Vertex(a, n, tint);
    Vertex(b, n, tint);
    Vertex(c, n, tint);
    Vertex(d, n, tint);
    mesh_.indices.insert(mesh_.indices.end(), {i, i + 1, i + 2, i, i + 2, i + 3});
}

void MeshBatch::Quad(const Vec3 (&corners)[4], const Vec3 (&tints)[4]) {
    Vec3 n = glm::cross(corners[1] - corners[0], corners[2] - corners[0]);
    const float len = glm::length(n);
    // Returning before the first Vertex call leaves no unused vertices behind and avoids dividing
    // by zero.
    if (len < 1e-10f) return;
    n /= len;
    const std::uint32_t i = Vertex(corners[0], n, tints[0]);
    for (int k = 1; k < 4; ++k) Vertex(corners[k], n, tints[k]);
    mesh_.indices.insert(mesh_.indices.end(), {i, i + 1, i + 2, i, i + 2, i + 3});
}

void MeshBatch::QuadFacing(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d, const Vec3& facing, const Vec3& tint) {
    if (glm::dot(glm::cross(b - a, c - a), facing) >= 0.0f) {
        Quad(a, b, c, d, tint);
    } else {
        // Reversing the corners flips the winding, and with it the normal that Quad computes.
        Quad(d, c, b, a, tint);
    }
}

void MeshBatch::Triangle(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& tint) {
    Vec3 n = glm::cross(b - a, c - a);
    const float len = glm::length(n);
    if (len < 1e-10f) return;
    n /= len;
    const std::uint32_t i = Vertex(a, n, tint);
    Vertex(b, n, tint);
    Vertex(c, n, tint);
    mesh_.indices.insert(mesh_.indices.end(), {i, i + 1, i + 2});
}

void MeshBatch::Box(const Mat4& placement, const Vec3& centre, const Vec3& size, const Vec3& tint, unsigned faces) {
    const Vec3 lo = centre - 0.5f * size, hi = centre + 0.5f * size;
    auto at = [&](float x, float y, float z) { return Vec3(placement * Vec4(x, y, z, 1.0f)); };
    const Vec3 p000 = at(lo.x, lo.y, lo.z), p100 = at(hi.x, lo.y, lo.z), p010 = at(lo.x, hi.y, lo.z), p110 = at(hi.x, hi.y, lo.z);
    const Vec3 p001 = at(lo.x, lo.y, hi.z), p101 = at(hi.x, lo.y, hi.z), p011 = at(lo.x, hi.y, hi.z), p111 = at(hi.x, hi.y, hi.z);
    // Each corner order is counter-clockwise from outside, provided the placement does not mirror.
    if (faces & kPosX) Quad(p100, p110, p111, p101, tint);
    if (faces & kNegX) Quad(p000, p001, p011, p010, tint);
    if (faces & kTop) Quad(p010, p011, p111, p110, tint);
    if (faces & kBottom) Quad(p000, p100, p101, p001, tint);
    if (faces & kPosZ) Quad(p001, p101, p111, p011, tint);
    if (faces & kNegZ) Quad(p000, p010, p110, p100, tint);
}

void MeshBatch::Append(const MeshData& mesh, const Mat4& placement, const Vec3& tint) {
    // Taken before any vertex is pushed: with 8 vertices already in the batch, the copy's index 2
    // becomes 10.
    const auto base = static_cast<std::uint32_t>(mesh_.vertices.size());
    // The 3x3 part leaves out the translation, which must not bend a normal.
    const glm::mat3 turn(placement);
    mesh_.vertices.reserve(mesh_.vertices.size() + mesh.vertices.size());
    for (const MeshVertex& v : mesh.vertices)
        mesh_.vertices.push_back({Vec3(placement * Vec4(v.position, 1.0f)), glm::normalize(turn * v.normal), v.tint * tint});
    mesh_.indices.reserve(mesh_.indices.size() + mesh.indices.size());
    for (std::uint32_t i : mesh.indices) mesh_.indices.push_back(base + i);
}

}  // namespace busline
