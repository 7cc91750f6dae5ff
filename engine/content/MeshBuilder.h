#pragma once
#include "core/Math.h"
#include "content/MeshData.h"

namespace busline {

// Appends primitive parts, each placed by a local matrix, into one mesh.
class MeshBuilder {
public:
    // An axis-aligned box of `size` centred on `center`.
    MeshBuilder& Box(Vec3 center, Vec3 size, Vec3 tint = Vec3(1.0f));
    // Along Y, `height` tall, centred on `center`; capped.
    MeshBuilder& Cylinder(Vec3 center, float radius, float height, int segments = 16, Vec3 tint = Vec3(1.0f));
    MeshBuilder& Sphere(Vec3 center, float radius, int segments = 16, int rings = 10, Vec3 tint = Vec3(1.0f));
    // Along Y, `height` tall overall, with hemispherical ends.
    MeshBuilder& Capsule(Vec3 center, float radius, float height, int segments = 16, Vec3 tint = Vec3(1.0f));
    // Along Y, base at `base`, apex `height` above.
    MeshBuilder& Cone(Vec3 base, float radius, float height, int segments = 12, Vec3 tint = Vec3(1.0f));
    // Facing +Y, `size` in X and Z.
    MeshBuilder& Quad(Vec3 center, Vec2 size, Vec3 tint = Vec3(1.0f));
    // Later parts are placed by this matrix (rotations included).
    MeshBuilder& SetPlacement(const Mat4& placement);

    MeshData Build() { return std::move(mesh_); }

private:
    std::uint32_t Vertex(Vec3 position, Vec3 normal, Vec3 tint);
    void Triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c);
    void Face(Vec3 origin, Vec3 u, Vec3 v, Vec3 tint);
    // A surface of revolution about Y through (radius, y) profile points.
    void Lathe(Vec3 center, const std::vector<Vec2>& profile, const std::vector<Vec2>& normals, int segments, Vec3 tint);

    MeshData mesh_;
    Mat4 placement_{1.0f};
};

}  // namespace busline
