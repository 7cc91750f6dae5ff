/*
 * Accumulates coloured primitives in one indexed triangle mesh. Flat parts go through Face and
 * round ones through Lathe; both add vertices through Vertex, which applies the current placement,
 * and join them through Triangle. A placement therefore affects just the parts added after it, and
 * setting a new one replaces the old instead of combining with it. Triangles are wound
 * anticlockwise seen from outside, provided the placement does not mirror.
 */
#include "content/MeshBuilder.h"

#include <cmath>

namespace busline {
namespace {
constexpr float kPi = 3.14159265358979f;
}

MeshBuilder& MeshBuilder::SetPlacement(const Mat4& placement) {
    placement_ = placement;
    return *this;
}

std::uint32_t MeshBuilder::Vertex(Vec3 position, Vec3 normal, Vec3 tint) {
    const Vec3 p = Vec3(placement_ * Vec4(position, 1.0f));
    // The inverse transpose keeps normals perpendicular to the surface under uneven scaling. The
    // placement has to be invertible, and the normal must not be zero.
    const Vec3 n = glm::normalize(glm::mat3(glm::transpose(glm::inverse(placement_))) * normal);
    mesh_.vertices.push_back({p, n, tint});
    return static_cast<std::uint32_t>(mesh_.vertices.size() - 1);
}

void MeshBuilder::Triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) { mesh_.indices.insert(mesh_.indices.end(), {a, b, c}); }

void MeshBuilder::Face(Vec3 origin, Vec3 u, Vec3 v, Vec3 tint) {
    // The order of u and v picks the side that faces out: x then y gives +Z, y then x gives -Z.
    // They must not be parallel or zero. The corners are not shared with other faces, which keeps
    // the edges hard.
    const Vec3 n = glm::normalize(glm::cross(u, v));
    const auto a = Vertex(origin, n, tint), b = Vertex(origin + u, n, tint), c = Vertex(origin + u + v, n, tint), d = Vertex(origin + v, n, tint);
    Triangle(a, b, c);
    Triangle(a, c, d);
}

MeshBuilder& MeshBuilder::Box(Vec3 center, Vec3 size, Vec3 tint) {
    const Vec3 h = size * 0.5f;
    const Vec3 x{size.x, 0, 0}, y{0, size.y, 0}, z{0, 0, size.z};
    const Vec3 lo = center - h;
    Face(lo + x, y, z, tint);          // +X
    Face(lo, z, y, tint);              // -X
    Face(lo + y, z, x, tint);          // +Y
    Face(lo, x, z, tint);              // -Y
    Face(lo + z, x, y, tint);          // +Z
    Face(lo, y, x, tint);              // -Z
    return *this;
}

void MeshBuilder::Lathe(Vec3 center, const std::vector<Vec2>& profile, const std::vector<Vec2>& normals, int segments, Vec3 tint) {
    // Indices count from here, since the mesh may already hold other parts.
    const auto first = static_cast<std::uint32_t>(mesh_.vertices.size());
    const auto rows = static_cast<std::uint32_t>(profile.size());
    // One column more than segments: the last repeats the first's position to close the seam. Four
    // segments and two rows give 10 vertices.
    for (int s = 0; s <= segments; ++s) {
        const float a = 2.0f * kPi * float(s) / float(segments);
        const float c = std::cos(a), sn = std::sin(a);
        for (std::size_t r = 0; r < profile.size(); ++r) {
            // Profile and normals are matched by index, so they need equal lengths. A zero normal
            // is replaced by straight up before Vertex normalises it.
            const Vec3 n{normals[r].x * c, normals[r].y, normals[r].x * sn};
            Vertex(center + Vec3(profile[r].x * c, profile[r].y, profile[r].x * sn), glm::length(n) > 0 ? n : Vec3(0, 1, 0), tint);
        }
    }
    for (std::uint32_t s = 0; s < std::uint32_t(segments); ++s) {
        for (std::uint32_t r = 0; r + 1 < rows; ++r) {
            // b is one row further along the profile, and c is the same row in the next column.
            // Where a profile touches the axis, one triangle of the pair has no area.
            const auto a = first + s * rows + r, b = a + 1, c = a + rows, d = c + 1;
            // Angle grows from +X toward +Z; profile grows upwards: outward winding.
            Triangle(a, b, d);
            Triangle(a, d, c);
        }
    }
}

MeshBuilder& MeshBuilder::Cylinder(Vec3 center, float radius, float height, int segments, Vec3 tint) {
    const float h = height * 0.5f;
    // Side and caps are separate sweeps, so the rim has its own vertices for each and stays sharp.
    // The top cap's profile runs inwards and the bottom one's outwards to make them face up and
    // down.
    Lathe(center, {{radius, -h}, {radius, h}}, {{1, 0}, {1, 0}}, segments, tint);
    Lathe(center, {{radius, h}, {0, h}}, {{0, 1}, {0, 1}}, segments, tint);
    Lathe(center, {{0, -h}, {radius, -h}}, {{0, -1}, {0, -1}}, segments, tint);
    return *this;
}

MeshBuilder& MeshBuilder::Sphere(Vec3 center, float radius, int segments, int rings, Vec3 tint) {
    std::vector<Vec2> profile, normals;
    for (int r = 0; r <= rings; ++r) {
        const float phi = -kPi * 0.5f + kPi * float(r) / float(rings);
        // The unit direction serves as the normal and, times the radius, as the profile point.
        const Vec2 n{std::cos(phi), std::sin(phi)};
        profile.push_back(n * radius);
        normals.push_back(n);
    }
    Lathe(center, profile, normals, segments, tint);
    return *this;
}

MeshBuilder& MeshBuilder::Capsule(Vec3 center, float radius, float height, int segments, Vec3 tint) {
    // Half the length of the straight wall. It is 0 when height is at most twice the radius, and
    // the result is then a sphere of that radius, even if taller than asked.
    const float straight = std::max(height * 0.5f - radius, 0.0f);
    std::vector<Vec2> profile, normals;
    const int half = 6;
    for (int r = 0; r <= half; ++r) {
        const float phi = -kPi * 0.5f + 0.5f * kPi * float(r) / float(half);
        const Vec2 n{std::cos(phi), std::sin(phi)};
        profile.push_back(n * radius - Vec2(0, straight));
        normals.push_back(n);
    }
    // Starts again at the equator, so two rows share the radius at -straight and +straight; the
    // strip between them is the wall.
    for (int r = 0; r <= half; ++r) {
        const float phi = 0.5f * kPi * float(r) / float(half);
        const Vec2 n{std::cos(phi), std::sin(phi)};
        profile.push_back(n * radius + Vec2(0, straight));
        normals.push_back(n);
    }
    Lathe(center, profile, normals, segments, tint);
    return *this;
}

MeshBuilder& MeshBuilder::Cone(Vec3 base, float radius, float height, int segments, Vec3 tint) {
    // Perpendicular to the slope (-radius, height). A radius of 3 and a height of 4 give (0.8,
    // 0.6).
    const Vec2 n = glm::normalize(Vec2(height, radius));
    Lathe(base, {{radius, 0}, {0, height}}, {n, n}, segments, tint);
    Lathe(base, {{0, 0}, {radius, 0}}, {{0, -1}, {0, -1}}, segments, tint);
    return *this;
}

MeshBuilder& MeshBuilder::Quad(Vec3 center, Vec2 size, Vec3 tint) {
    Face(center - Vec3(size.x, 0, size.y) * 0.5f, {0, 0, size.y}, {size.x, 0, 0}, tint);
    return *this;
}

}  // namespace busline
