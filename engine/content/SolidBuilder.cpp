/*
 * Collects triangles in two stores under one placement: boxes, cylinders and spheres go to parts_,
 * while lofts, tori and appended meshes go straight to mesh_. Solids in mesh_ are placed point by
 * point as they are added, and their winding is settled on the placed points, so a mirroring
 * placement needs no special case there. Rod, Bar and Ellipsoid change the placement for one part
 * and put it back. Build joins both stores into one mesh, shifting the indices of the second.
 */
#include "content/SolidBuilder.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include <glm/gtc/matrix_transform.hpp>

namespace busline {
namespace {
constexpr float kPi = 3.14159265358979f;
// Edges turning less than this are shaded as one smooth surface.
const float kSmoothCos = std::cos(50.0f * kPi / 180.0f);

using Grid = std::vector<std::vector<Vec3>>;

// Three dots wide, five tall, top row first.
struct Glyph {
    char c;
    // '#' is a filled dot. Lettering reads exactly three characters of each row.
    const char* rows[5];
};
constexpr Glyph kGlyphs[] = {
    {'0', {"###", "#.#", "#.#", "#.#", "###"}}, {'1', {".#.", "##.", ".#.", ".#.", "###"}}, {'2', {"###", "..#", "###", "#..", "###"}},
    {'3', {"###", "..#", "###", "..#", "###"}}, {'4', {"#.#", "#.#", "###", "..#", "..#"}}, {'5', {"###", "#..", "###", "..#", "###"}},
    {'6', {"###", "#..", "###", "#.#", "###"}}, {'7', {"###", "..#", "..#", ".#.", ".#."}}, {'8', {"###", "#.#", "###", "#.#", "###"}},
    {'9', {"###", "#.#", "###", "..#", "###"}}, {'A', {".#.", "#.#", "###", "#.#", "#.#"}}, {'B', {"##.", "#.#", "###", "#.#", "##."}},
    {'C', {"###", "#..", "#..", "#..", "###"}}, {'D', {"##.", "#.#", "#.#", "#.#", "##."}}, {'E', {"###", "#..", "##.", "#..", "###"}},
    {'F', {"###", "#..", "##.", "#..", "#.."}}, {'G', {"###", "#..", "#.#", "#.#", "###"}}, {'H', {"#.#", "#.#", "###", "#.#", "#.#"}},
    {'I', {"###", ".#.", ".#.", ".#.", "###"}}, {'K', {"#.#", "#.#", "##.", "#.#", "#.#"}}, {'L', {"#..", "#..", "#..", "#..", "###"}},
    {'M', {"#.#", "###", "###", "#.#", "#.#"}}, {'N', {"###", "#.#", "#.#", "#.#", "#.#"}}, {'O', {"###", "#.#", "#.#", "#.#", "###"}},
    {'P', {"##.", "#.#", "##.", "#..", "#.."}}, {'R', {"##.", "#.#", "##.", "#.#", "#.#"}}, {'S', {"###", "#..", "###", "..#", "###"}},
    {'T', {"###", ".#.", ".#.", ".#.", ".#."}}, {'U', {"#.#", "#.#", "#.#", "#.#", "###"}}, {'W', {"#.#", "#.#", "###", "###", "#.#"}},
    {'X', {"#.#", "#.#", ".#.", "#.#", "#.#"}}, {'Y', {"#.#", "#.#", ".#.", ".#.", ".#."}}, {'.', {"...", "...", "...", "...", ".#."}},
};

// The match is exact and the table has no lower case, J, Q, V or Z. Those return null, which
// Lettering turns into a gap.
const Glyph* GlyphOf(char c) {
    for (const Glyph& g : kGlyphs) {
        if (g.c == c) return &g;
    }
    return nullptr;
}

// Puts an outline point into space at `at` along the axis. For X and Y this swaps handedness: a
// counter-clockwise outline comes out clockwise about the positive axis, which Loft puts right by
// reversing its rows.
Vec3 Lift(SolidBuilder::Axis axis, Vec2 p, float at) {
    switch (axis) {
        case SolidBuilder::Axis::X: return {at, p.y, p.x};
        case SolidBuilder::Axis::Y: return {p.x, at, p.y};
        case SolidBuilder::Axis::Z: return {p.x, p.y, at};
    }
    return {};
}

// Newell's normal: its length is twice the polygon's area.
Vec3 AreaNormal(const std::vector<Vec3>& ring) {
    Vec3 n(0.0f);
    // The origin's share cancels round a closed ring, so the sum is the same wherever the ring
    // lies.
    for (std::size_t i = 0; i < ring.size(); ++i) n += glm::cross(ring[i], ring[(i + 1) % ring.size()]);
    return n;
}

Vec3 Centroid(const std::vector<Vec3>& ring) {
    Vec3 c(0.0f);
    for (const Vec3& p : ring) c += p;
    return c / float(ring.size());
}

// Placement of a part made along +Y so that +Y runs from `from` along `dir`.
Mat4 AlongY(Vec3 from, Vec3 dir) {
    const Vec3 d = glm::normalize(dir);
    // The helper axis must not be nearly parallel to d, or the cross product would vanish; a
    // direction close to X therefore uses Z.
    const Vec3 ref = std::abs(d.x) < 0.9f ? Vec3(1, 0, 0) : Vec3(0, 0, 1);
    const Vec3 x = glm::normalize(glm::cross(d, ref));
    // x, d and z form a right-handed set, so this placement turns without mirroring. A zero dir
    // cannot be normalised, so the two ends of a Rod or Bar must differ.
    const Vec3 z = glm::cross(x, d);
    Mat4 m(1.0f);
    m[0] = Vec4(x, 0);
    m[1] = Vec4(d, 0);
    m[2] = Vec4(z, 0);
    m[3] = Vec4(from, 1);
    return m;
}

// A vector too short to have a direction becomes exactly zero, which callers test for to find
// collapsed faces and caps.
Vec3 SafeNormalize(Vec3 v) {
    const float l = glm::length(v);
    return l > 1e-12f ? v / l : Vec3(0.0f);
}

// Normals of the quads between rows k, k+1 and columns i, i+1 (columns wrap).
Grid FaceNormals(const Grid& g, bool wrapRows) {
    // An open grid of n rows has n - 1 bands of quads; a wrapped one has n, the last joining back
    // to row 0.
    const std::size_t rows = wrapRows ? g.size() : g.size() - 1, cols = g[0].size();
    Grid n(rows, std::vector<Vec3>(cols));
    for (std::size_t k = 0; k < rows; ++k) {
        const auto& r0 = g[k];
        const auto& r1 = g[(k + 1) % g.size()];
        for (std::size_t i = 0; i < cols; ++i) {
            const std::size_t j = (i + 1) % cols;
            // Crossing the diagonals still gives a normal when one side has shrunk to a point, as
            // at the tip of a cone, where crossing two edges could give zero.
            n[k][i] = SafeNormalize(glm::cross(r1[j] - r0[i], r1[i] - r0[j]));
        }
    }
    return n;
}
}  // namespace

// Replaces the placement rather than adding to it. Both stores must get the same matrix, or boxes
// and lofts of one part would drift apart.
SolidBuilder& SolidBuilder::SetPlacement(const Mat4& placement) {
    placement_ = placement;
    parts_.SetPlacement(placement);
    return *this;
}

void SolidBuilder::Quad(const std::array<Corner, 4>& c, Vec3 tint) {
    // Each quad gets four vertices of its own, so neighbouring faces can keep different normals
    // along a shared edge.
    const auto first = static_cast<std::uint32_t>(mesh_.vertices.size());
    for (const Corner& corner : c) mesh_.vertices.push_back({corner.position, corner.normal, tint});
    mesh_.indices.insert(mesh_.indices.end(), {first, first + 1, first + 2, first, first + 2, first + 3});
}

// Fans out from the first point, which covers the outline correctly when it is convex. Five points
// give three triangles.
void SolidBuilder::Cap(const std::vector<Vec3>& points, Vec3 normal, Vec3 tint) {
    const auto first = static_cast<std::uint32_t>(mesh_.vertices.size());
    for (const Vec3& p : points) mesh_.vertices.push_back({p, normal, tint});
    for (std::uint32_t i = 1; i + 1 < points.size(); ++i) mesh_.indices.insert(mesh_.indices.end(), {first, first + i, first + i + 1});
}

// Places every ring as a row of a grid, makes the rows turn the outward way, then joins
// neighbouring rows with quads and closes the ends with caps. Rings may also be listed backwards
// along the axis, since the direction is taken from the first ring to the last.
SolidBuilder& SolidBuilder::Loft(Axis axis, const std::vector<Ring>& rings, Vec3 tint, bool smooth) {
    if (rings.size() < 2) throw std::invalid_argument("SolidBuilder::Loft: needs two rings, got " + std::to_string(rings.size()));
    const std::size_t cols = rings[0].outline.size();
    for (std::size_t k = 0; k < rings.size(); ++k) {
        if (rings[k].outline.size() != cols || cols < 3)
            throw std::invalid_argument("SolidBuilder::Loft: ring " + std::to_string(k) + " has " + std::to_string(rings[k].outline.size()) +
                                        " points, ring 0 has " + std::to_string(cols));
    }
    Grid g;
    Vec3 area(0.0f);
    for (const Ring& ring : rings) {
        auto& row = g.emplace_back();
        for (Vec2 p : ring.outline) row.push_back(Place(Lift(axis, p, ring.at)));
        // Summing over all the rings leaves a usable direction even when one end is a single point
        // with no area.
        area += AreaNormal(row);
    }
    // Outlines must turn counter-clockwise about the way the loft runs.
    if (glm::dot(area, Centroid(g.back()) - Centroid(g.front())) < 0.0f) {
        // The rows are already placed, so this one test covers clockwise outlines, descending
        // rings and mirroring placements. It must come before FaceNormals, whose normals depend on
        // the row order.
        for (auto& row : g) std::reverse(row.begin(), row.end());
    }
    const Grid n = FaceNormals(g, false);
    const std::size_t quads = g.size() - 1;
    // Normal of grid point (k, i) as seen from the face with normal `own`. Up to four faces meet
    // there, and those turned less than 50 degrees from `own` are summed. A 12-sided outline turns
    // 30 degrees an edge and blends; a box turns 90 and stays sharp.
    auto corner = [&](std::size_t k, std::size_t i, Vec3 own) {
        if (!smooth) return own;
        Vec3 sum(0.0f);
        for (std::size_t dk = 0; dk < 2; ++dk) {
            // The first and last rows have faces on one side only.
            if (k < dk || k - dk >= quads) continue;
            for (std::size_t di = 0; di < 2; ++di) {
                const Vec3 f = n[k - dk][(i + cols - di) % cols];
                if (glm::dot(f, own) > kSmoothCos) sum += f;
            }
        }
        const Vec3 s = SafeNormalize(sum);
        return glm::length(s) > 0.0f ? s : own;
    };
    for (std::size_t k = 0; k < quads; ++k) {
        for (std::size_t i = 0; i < cols; ++i) {
            const Vec3 own = n[k][i];
            if (glm::length(own) == 0.0f) continue;  // both rings shrunk to a point here
            const std::size_t j = (i + 1) % cols;
            Quad({Corner{g[k][i], corner(k, i, own)}, Corner{g[k][j], corner(k, j, own)}, Corner{g[k + 1][j], corner(k + 1, j, own)},
                  Corner{g[k + 1][i], corner(k + 1, i, own)}},
                 tint);
        }
    }
    // An end ring shrunk to a point has no area and gets no cap.
    const Vec3 startNormal = SafeNormalize(AreaNormal(g.front())), endNormal = SafeNormalize(AreaNormal(g.back()));
    // The start cap faces against the loft's run, so its points go in reverse order and its normal
    // is negated.
    if (glm::length(startNormal) > 0.0f) Cap({g.front().rbegin(), g.front().rend()}, -startNormal, tint);
    if (glm::length(endNormal) > 0.0f) Cap(g.back(), endNormal, tint);
    return *this;
}

SolidBuilder& SolidBuilder::Prism(Axis axis, const std::vector<Vec2>& outline, float from, float to, Vec3 tint) {
    return Loft(axis, {Ring{outline, from}, Ring{outline, to}}, tint);
}

// Row k goes round the ring and column i round the tube. Both wrap, so no caps are needed.
// Segments and sides must each be at least 3 to enclose a volume.
SolidBuilder& SolidBuilder::Torus(Vec3 center, float radius, float tube, int segments, int sides, Vec3 tint) {
    Grid g;
    std::vector<Vec3> tubeCenters;
    for (int k = 0; k < segments; ++k) {
        const float u = 2.0f * kPi * float(k) / float(segments);
        const Vec3 out{std::cos(u), std::sin(u), 0.0f};
        tubeCenters.push_back(Place(center + out * radius));
        auto& row = g.emplace_back();
        for (int i = 0; i < sides; ++i) {
            const float v = 2.0f * kPi * float(i) / float(sides);
            row.push_back(Place(center + out * (radius + tube * std::cos(v)) + Vec3(0, 0, tube * std::sin(v))));
        }
    }
    Grid n = FaceNormals(g, true);
    // The middle of quad (0, 0), compared below with the tube's centre line to find which way is
    // out. One quad is enough because all are wound alike.
    const Vec3 mid = (g[0][0] + g[1][1]) * 0.5f;
    // As made, the rows wind inward unless the placement mirrors. The normals are worked out again
    // after the reversal because the columns have moved.
    if (glm::dot(n[0][0], mid - (tubeCenters[0] + tubeCenters[1]) * 0.5f) < 0.0f) {
        for (auto& row : g) std::reverse(row.begin(), row.end());
        n = FaceNormals(g, true);
    }
    const std::size_t rows = g.size(), cols = g[0].size();
    // Smooth all round: a torus has no creases.
    auto vertexNormal = [&](std::size_t k, std::size_t i) {
        // Adding rows or cols before subtracting 1 keeps the unsigned index from dropping below
        // zero.
        return SafeNormalize(n[k][i] + n[(k + rows - 1) % rows][i] + n[k][(i + cols - 1) % cols] + n[(k + rows - 1) % rows][(i + cols - 1) % cols]);
    };
    for (std::size_t k = 0; k < rows; ++k) {
        const std::size_t l = (k + 1) % rows;
        for (std::size_t i = 0; i < cols; ++i) {
            const std::size_t j = (i + 1) % cols;
            Quad({Corner{g[k][i], vertexNormal(k, i)}, Corner{g[k][j], vertexNormal(k, j)}, Corner{g[l][j], vertexNormal(l, j)},
                  Corner{g[l][i], vertexNormal(l, i)}},
                 tint);
        }
    }
    return *this;
}

SolidBuilder& SolidBuilder::Block(Vec3 lo, Vec3 hi, Vec3 tint) {
    // Midpoint and absolute size make the order of the corners irrelevant: x from 2 to 0 gives
    // centre 1 and size 2.
    parts_.Box(0.5f * (lo + hi), glm::abs(hi - lo), tint);
    return *this;
}

SolidBuilder& SolidBuilder::Rod(Vec3 from, Vec3 to, float radius, Vec3 tint, int segments) {
    const float length = glm::length(to - from);
    const Mat4 outer = placement_;
    // Inside this placement the rod starts at the origin and runs up +Y, so a centre at half its
    // length puts one end on `from` and the other on `to`.
    SetPlacement(outer * AlongY(from, to - from));
    parts_.Cylinder({0, 0.5f * length, 0}, radius, length, segments, tint);
    SetPlacement(outer);
    return *this;
}

SolidBuilder& SolidBuilder::Bar(Vec3 from, Vec3 to, Vec2 section, Vec3 tint) {
    const float length = glm::length(to - from);
    const Mat4 outer = placement_;
    SetPlacement(outer * AlongY(from, to - from));
    parts_.Box({0, 0.5f * length, 0}, {section.x, length, section.y}, tint);
    SetPlacement(outer);
    return *this;
}

SolidBuilder& SolidBuilder::Ellipsoid(Vec3 center, Vec3 radii, Vec3 tint, int segments, int rings) {
    const Mat4 outer = placement_;
    // The unit sphere is stretched first and then moved, so center is not scaled by radii.
    SetPlacement(glm::scale(glm::translate(outer, center), radii));
    parts_.Sphere({0, 0, 0}, 1.0f, segments, rings, tint);
    SetPlacement(outer);
    return *this;
}

SolidBuilder& SolidBuilder::Append(const MeshData& mesh) {
    const auto first = static_cast<std::uint32_t>(mesh_.vertices.size());
    // The inverse transpose keeps normals square to stretched surfaces. With x doubled, normal (1,
    // 1, 0) becomes (0.5, 1, 0) before normalising. The placement must be invertible, so no axis
    // may have scale 0.
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(placement_)));
    for (const MeshVertex& v : mesh.vertices) mesh_.vertices.push_back({Place(v.position), SafeNormalize(normalMatrix * v.normal), v.tint});
    const bool mirrored = glm::determinant(glm::mat3(placement_)) < 0.0f;
    for (std::size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        const std::uint32_t a = mesh.indices[t], b = mesh.indices[t + 1], c = mesh.indices[t + 2];
        if (mirrored) {
            // A mirror turns triangles inside out; swapping two corners turns them back.
            mesh_.indices.insert(mesh_.indices.end(), {first + a, first + c, first + b});
        } else {
            mesh_.indices.insert(mesh_.indices.end(), {first + a, first + b, first + c});
        }
    }
    return *this;
}

float SolidBuilder::LetteringWidth(std::string_view text, float dot) {
    // Each character takes three dots and a gap, less the gap after the last: two characters at
    // 0.1 are 0.7 wide. Empty text is handled apart because 4 * 0 - 1 would wrap round in unsigned
    // arithmetic.
    return text.empty() ? 0.0f : dot * float(4 * text.size() - 1);
}

SolidBuilder& SolidBuilder::Lettering(std::string_view text, Vec3 center, float dot, float depth, Vec3 tint) {
    const float left = center.x - 0.5f * LetteringWidth(text, dot);
    const float top = center.y + 2.5f * dot;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const Glyph* g = GlyphOf(text[i]);
        // The position comes from i, so a skipped character still takes up its four dots.
        if (!g) continue;
        for (int row = 0; row < 5; ++row) {
            // One box per run of dots in a row.
            for (int col = 0; col < 3;) {
                if (g->rows[row][col] != '#') {
                    ++col;
                    continue;
                }
                int end = col;
                while (end < 3 && g->rows[row][end] == '#') ++end;
                // For the second character, a full row spans dots 4 to 7 from the left edge.
                const float x0 = left + dot * float(4 * int(i) + col), x1 = left + dot * float(4 * int(i) + end);
                const float y = top - dot * (float(row) + 0.5f);
                // The back of the box lies at center.z and its front at center.z - depth.
                parts_.Box({0.5f * (x0 + x1), y, center.z - 0.5f * depth}, {x1 - x0, dot, depth}, tint);
                col = end;
            }
        }
    }
    return *this;
}

MeshData SolidBuilder::Build() {
    MeshData out = parts_.Build();
    // Indices in mesh_ count from 0, so they move up by the number of vertices already taken from
    // parts_.
    const auto first = static_cast<std::uint32_t>(out.vertices.size());
    out.vertices.insert(out.vertices.end(), mesh_.vertices.begin(), mesh_.vertices.end());
    for (std::uint32_t i : mesh_.indices) out.indices.push_back(first + i);
    // The solids are emptied for the next mesh, but placement_ stays as last set.
    mesh_ = {};
    return out;
}

// A rounded corner gives cornerSegments + 1 points and a sharp one gives 1, so rings meant for one
// Loft must agree on which corners are sharp. With 3 segments, four round corners make 16 points
// and three make 13. Radii are not limited here: two sharing a side must not add up to more than
// its length. Rounded corners need cornerSegments of at least 1.
std::vector<Vec2> SolidBuilder::RoundedRect(Vec2 min, Vec2 max, const std::array<float, 4>& radii, int cornerSegments) {
    const std::array<Vec2, 4> corners{Vec2{max.x, min.y}, max, Vec2{min.x, max.y}, min};
    const std::array<Vec2, 4> inward{Vec2{-1, 1}, Vec2{-1, -1}, Vec2{1, -1}, Vec2{1, 1}};
    std::vector<Vec2> out;
    for (int c = 0; c < 4; ++c) {
        const float r = radii[std::size_t(c)];
        if (r <= 0.0f) {
            out.push_back(corners[std::size_t(c)]);
            continue;
        }
        const Vec2 center = corners[std::size_t(c)] + inward[std::size_t(c)] * r;
        // Each corner covers a quarter turn: bottom-right runs from -90 to 0 degrees, top-right
        // from 0 to 90, and so on.
        const float start = -0.5f * kPi + 0.5f * kPi * float(c);
        for (int s = 0; s <= cornerSegments; ++s) {
            const float a = start + 0.5f * kPi * float(s) / float(cornerSegments);
            out.push_back(center + r * Vec2(std::cos(a), std::sin(a)));
        }
    }
    return out;
}

std::vector<Vec2> SolidBuilder::RoundedRect(Vec2 min, Vec2 max, float radius, int cornerSegments) {
    return RoundedRect(min, max, {radius, radius, radius, radius}, cornerSegments);
}

std::vector<Vec2> SolidBuilder::Ellipse(Vec2 center, Vec2 radii, int points) {
    std::vector<Vec2> out;
    for (int i = 0; i < points; ++i) {
        // The first point is not repeated at the end, since Loft joins the last column to the
        // first.
        const float a = 2.0f * kPi * float(i) / float(points);
        out.push_back(center + radii * Vec2(std::cos(a), std::sin(a)));
    }
    return out;
}

MeshData SolidBuilder::Scaled(MeshData mesh, float factor) {
    // Normals can stay as they are because a positive uniform scale doesn't turn them. A factor of
    // 0.05 makes a 20 m mesh 1 unit wide.
    for (MeshVertex& v : mesh.vertices) v.position *= factor;
    return mesh;
}

}  // namespace busline
