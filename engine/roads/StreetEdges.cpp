/*
 * Paints kerbs and pavements into a tiled mesh. Paint walks both sides of each road, takes the
 * kerbed stretches from the layout and cuts them into pieces, and PaintSide builds each piece from
 * rows of points at fixed offsets from the centreline. After the roads, PaintCorners fills the
 * corners at each map node with triangle fans. The layout is held by reference, so it must outlive
 * this object.
 */
#include "roads/StreetEdges.h"

#include <algorithm>
#include <cmath>
#include <tuple>

#include "roads/JunctionCorners.h"

namespace busline {
namespace {

// Longest piece in metres. A piece goes whole into the batch found at its middle, so longer pieces
// would reach farther out of their tile.
constexpr float kPiece = 20.0f;
constexpr float kSlab = 2.0f;
const Vec3 kKerbTop{0.80f, 0.80f, 0.78f};
const Vec3 kKerbFace{0.68f, 0.68f, 0.66f};
const Vec3 kSlabLight{0.66f, 0.64f, 0.61f};
const Vec3 kSlabDark{0.60f, 0.58f, 0.56f};
const Vec3 kWall{0.48f, 0.47f, 0.45f};

// Samples between s0 and s1 about kSlab apart, ends included.
std::vector<float> Stations(float s0, float s1) {
    // Rounds to a whole number of slabs and stretches them to fit: 9 m gives 5 slabs of 1.8 m, and
    // anything under 1 m still gives one.
    const int n = std::max(1, static_cast<int>(std::round((s1 - s0) / kSlab)));
    std::vector<float> out;
    for (int i = 0; i <= n; ++i) out.push_back(s0 + (s1 - s0) * static_cast<float>(i) / static_cast<float>(n));
    return out;
}

Vec3 At(const Centreline& line, float s, float offset, float y) { return line.OffsetPoint(s, offset) + Vec3(0.0f, y, 0.0f); }

}  // namespace

void StreetEdges::Paint(TiledMesh& out) const {
    for (std::size_t r = 0; r < layout_.roads().size(); ++r) {
        const LaidRoad& road = layout_.roads()[r];
        if (road.edgeEnd() - road.edgeStart() < 1.0f) continue;
        for (float side : {-1.0f, 1.0f}) {
            for (const auto& [a, b] : layout_.KerbedStretches(static_cast<int>(r), side)) {
                if (b - a < 0.05f) continue;
                // A 50 m stretch gives ceil(2.5) = 3 pieces of about 16.7 m.
                const int pieces = std::max(1, static_cast<int>(std::ceil((b - a) / kPiece)));
                for (int p = 0; p < pieces; ++p) {
                    // Both ends use the same formula, so one piece's s1 equals the next one's s0
                    // and no gap opens between them.
                    const float s0 = a + (b - a) * static_cast<float>(p) / static_cast<float>(pieces);
                    const float s1 = a + (b - a) * static_cast<float>(p + 1) / static_cast<float>(pieces);
                    // Only the first and last piece of a stretch get an end face; the others butt
                    // against their neighbours.
                    PaintSide(road, side, s0, s1, {p == 0, p + 1 == pieces}, out);
                }
            }
        }
    }
    for (std::size_t n = 0; n < layout_.map().nodes.size(); ++n) PaintCorners(static_cast<int>(n), out);
}

void StreetEdges::PaintCorners(int node, TiledMesh& out) const {
    // Flush with the road, so buses cutting a corner roll over paint, not through a kerb.
    const Vec3 lift{0.0f, 0.012f, 0.0f};
    for (const JunctionCorner& corner : JunctionCorners::At(layout_, node, 0.0f)) {
        // The hub below is a mean over these points, so an empty list would divide by zero.
        if (corner.beyond.empty()) continue;
        std::vector<Vec3> outline = corner.curve;
        outline.insert(outline.end(), corner.beyond.begin(), corner.beyond.end());
        Vec3 hub(0.0f);
        for (const Vec3& q : corner.beyond) hub += q;
        hub /= static_cast<float>(corner.beyond.size());
        MeshBatch& batch = out.At(hub);
        for (std::size_t i = 0; i < outline.size(); ++i) {
            const Vec3 a = outline[i] + lift, b = outline[(i + 1) % outline.size()] + lift, c = hub + lift;
            // The outline may run either way round, so the sign of the normal's height picks the
            // vertex order that makes each triangle face up.
            if (glm::cross(b - a, c - a).y >= 0.0f) {
                batch.Triangle(a, b, c, kSlabLight);
            } else {
                batch.Triangle(a, c, b, kSlabLight);
            }
        }
    }
}

void StreetEdges::PaintSide(const LaidRoad& road, float side, float s0, float s1, std::pair<bool, bool> closed, TiledMesh& out) const {
    const Centreline& line = road.line;
    const float walk = layout_.map().pavementWidth;
    const float kerbIn = road.halfWidth, kerbOut = kerbIn + kerbThickness_, walkOut = kerbOut + walk;
    MeshBatch& batch = out.At(At(line, 0.5f * (s0 + s1), side * kerbOut, 0.0f));
    // One direction, taken at the middle, serves the whole piece, so it is only approximate where
    // the road bends.
    const Vec3 outward = Centreline::RightOf(line.TangentAt(0.5f * (s0 + s1))) * side;
    auto along = [&](const std::vector<float>& at, float offset, float y) {
        std::vector<Vec3> pts;
        for (float s : at) pts.push_back(At(line, s, side * offset, y));
        return pts;
    };
    // Kerb faces and the walk's outer wall in long runs.
    const std::vector<float> bends = line.Bends(s0, s1);
    // The profile runs from the road up the kerb's inner face, over its top, down its back to the
    // pavement, across the walk and down the outer wall below ground.
    const std::vector<Vec3> kerbFoot = along(bends, kerbIn, 0.0f), kerbInTop = along(bends, kerbIn, kerbHeight_);
    const std::vector<Vec3> kerbOutTop = along(bends, kerbOut, kerbHeight_), kerbBack = along(bends, kerbOut, pavementHeight_);
    const std::vector<Vec3> wallTop = along(bends, walkOut, pavementHeight_), wallFoot = along(bends, walkOut, -groundDepth_);
    for (std::size_t i = 0; i + 1 < bends.size(); ++i) {
        batch.QuadFacing(kerbInTop[i], kerbInTop[i + 1], kerbOutTop[i + 1], kerbOutTop[i], kUp, kKerbTop);
        batch.QuadFacing(kerbFoot[i], kerbFoot[i + 1], kerbInTop[i + 1], kerbInTop[i], -outward, kKerbFace);
        batch.QuadFacing(kerbBack[i], kerbBack[i + 1], kerbOutTop[i + 1], kerbOutTop[i], outward, kKerbFace);
        batch.QuadFacing(wallTop[i], wallTop[i + 1], wallFoot[i + 1], wallFoot[i], outward, kWall);
    }
    // Slabs in rows across the walk, alternating a shade, counted from the road's start.
    const std::vector<float> rows = Stations(s0, s1);
    const std::vector<Vec3> walkIn = along(rows, kerbOut, pavementHeight_), walkOutTop = along(rows, walkOut, pavementHeight_);
    for (std::size_t i = 0; i + 1 < rows.size(); ++i) {
        // The row number counts from the road's start, not the piece's, so the shades carry on
        // across pieces: a slab 24 m along is row 12 and light, the one at 26 m is row 13 and
        // dark.
        const int row = static_cast<int>(std::lround((rows[i] - road.edgeStart()) / kSlab));
        batch.QuadFacing(walkIn[i], walkIn[i + 1], walkOutTop[i + 1], walkOutTop[i], kUp, row % 2 == 0 ? kSlabLight : kSlabDark);
    }
    // Close the ends facing the junctions and the driveways.
    for (const auto& [s, index, start] : {std::tuple{s0, std::size_t{0}, true}, std::tuple{s1, bends.size() - 1, false}}) {
        if (!(start ? closed.first : closed.second)) continue;
        const Vec3 facing = line.TangentAt(s) * (start ? -1.0f : 1.0f);
        // Each end takes two quads: the kerb's cross-section above road level, then the walk's
        // from its surface down to the ground depth.
        batch.QuadFacing(kerbFoot[index], kerbInTop[index], kerbOutTop[index], At(line, s, side * kerbOut, 0.0f), facing, kKerbFace);
        batch.QuadFacing(At(line, s, side * kerbOut, -groundDepth_), kerbBack[index], wallTop[index], wallFoot[index], facing, kWall);
    }
}

}  // namespace busline
