#pragma once
#include <array>
#include <string_view>
#include <vector>

#include "core/Math.h"
#include "content/MeshBuilder.h"
#include "content/MeshData.h"

namespace busline {

// Closed solids MeshBuilder has no primitive for: prisms and lofts through
// convex outlines, and tori, all under one placement. It keeps a MeshBuilder
// for boxes, cylinders and spheres so one part mixes both. Windings come out
// outward whatever order an outline is given in and whatever the placement
// (mirrors included), so callers think in shapes, not in triangle order.
class SolidBuilder {
public:
    // The axis a loft runs along. Its outlines lie across it in (z, y) for X,
    // (x, z) for Y and (x, y) for Z.
    enum class Axis { X, Y, Z };

    // One cross-section of a loft: a convex outline at `at` along the axis.
    struct Ring {
        std::vector<Vec2> outline;
        float at = 0.0f;
    };

    // Later parts, this builder's and parts()'s, are placed by this matrix.
    SolidBuilder& SetPlacement(const Mat4& placement);
    // Boxes, cylinders, spheres... under the placement last set here.
    MeshBuilder& parts() { return parts_; }

    // Rings in order along `axis`, all with as many points; capped at both
    // ends. Smooth shading blends across edges that turn less than 50 degrees.
    SolidBuilder& Loft(Axis axis, const std::vector<Ring>& rings, Vec3 tint, bool smooth = false);
    SolidBuilder& Prism(Axis axis, const std::vector<Vec2>& outline, float from, float to, Vec3 tint);
    // A ring round the Z axis lying in the XY plane.
    SolidBuilder& Torus(Vec3 center, float radius, float tube, int segments, int sides, Vec3 tint);
    // A box from one corner to the other.
    SolidBuilder& Block(Vec3 lo, Vec3 hi, Vec3 tint);
    // A cylinder, or a box of `section`, from one point to another.
    SolidBuilder& Rod(Vec3 from, Vec3 to, float radius, Vec3 tint, int segments = 8);
    SolidBuilder& Bar(Vec3 from, Vec3 to, Vec2 section, Vec3 tint);
    // A sphere stretched to `radii`.
    SolidBuilder& Ellipsoid(Vec3 center, Vec3 radii, Vec3 tint, int segments = 12, int rings = 8);
    SolidBuilder& Append(const MeshData& mesh);
    // Dot-matrix capitals and digits (5 dots tall), `dot` metres a dot, centred
    // on `center` in the XY plane: they read along +X from the -Z side and
    // stand `depth` proud toward -Z. Characters without a glyph show as gaps.
    SolidBuilder& Lettering(std::string_view text, Vec3 center, float dot, float depth, Vec3 tint);
    // Width of Lettering's text, in metres.
    static float LetteringWidth(std::string_view text, float dot);

    // The parts and the solids together.
    MeshData Build();

    // Outlines, counter-clockwise. Corner radii run bottom-right, top-right,
    // top-left, bottom-left; a zero radius keeps a sharp corner (one point).
    static std::vector<Vec2> RoundedRect(Vec2 min, Vec2 max, const std::array<float, 4>& radii, int cornerSegments);
    static std::vector<Vec2> RoundedRect(Vec2 min, Vec2 max, float radius, int cornerSegments);
    static std::vector<Vec2> Ellipse(Vec2 center, Vec2 radii, int points);
    // Every position times `factor`: meshes made in metres become unit-sized.
    static MeshData Scaled(MeshData mesh, float factor);

private:
    struct Corner {
        Vec3 position;
        Vec3 normal;
    };
    void Quad(const std::array<Corner, 4>& corners, Vec3 tint);
    void Cap(const std::vector<Vec3>& points, Vec3 normal, Vec3 tint);
    Vec3 Place(Vec3 p) const { return Vec3(placement_ * Vec4(p, 1.0f)); }

    MeshBuilder parts_;
    MeshData mesh_;
    Mat4 placement_{1.0f};
};

}  // namespace busline
