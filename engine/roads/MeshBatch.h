#pragma once
#include <vector>

#include "core/Math.h"
#include "render/MeshData.h"

namespace busline {

// Appends tinted triangles into one mesh in the space they will be drawn in,
// so a whole tile or block of the city becomes one renderer.
class MeshBatch {
public:
    // Which faces of a box to keep: the ground hides most bottoms.
    enum Faces : unsigned { kPosX = 1, kNegX = 2, kTop = 4, kBottom = 8, kPosZ = 16, kNegZ = 32, kAll = 63, kNoBottom = 55 };

    // Flat quad a-b-c-d, counter-clockwise seen from the side it faces.
    void Quad(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d, const Vec3& tint);
    // The same with a tint per corner, blended across it.
    void Quad(const Vec3 (&corners)[4], const Vec3 (&tints)[4]);
    // The same, wound so it faces along `facing` whichever way a-b-c-d runs.
    void QuadFacing(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d, const Vec3& facing, const Vec3& tint);
    void Triangle(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& tint);
    // A box `size` big around `centre`, in the space `placement` maps to the batch.
    void Box(const Mat4& placement, const Vec3& centre, const Vec3& size, const Vec3& tint, unsigned faces = kNoBottom);
    // A ribbon between two polylines of equal length, facing up when `left`
    // is on the left going along them; `tint(i)` colours segment i.
    template <class TintOf>
    void Ribbon(const std::vector<Vec3>& left, const std::vector<Vec3>& right, TintOf&& tint) {
        for (std::size_t i = 0; i + 1 < left.size() && i + 1 < right.size(); ++i)
            Quad(left[i], left[i + 1], right[i + 1], right[i], tint(i));
    }
    // A copy of `mesh` moved by `placement` (rotation, translation and uniform
    // scale), its tints multiplied by `tint`.
    void Append(const MeshData& mesh, const Mat4& placement, const Vec3& tint = Vec3(1.0f));

    bool empty() const { return mesh_.indices.empty(); }
    const MeshData& mesh() const { return mesh_; }
    MeshData Take() { return std::move(mesh_); }

private:
    std::uint32_t Vertex(const Vec3& position, const Vec3& normal, const Vec3& tint);

    MeshData mesh_;
};

}  // namespace busline
