/*
 * Paints the road markings as flat ribbons into a TiledMesh. Paint goes through the roads and then
 * the junction corners. For each road, PaintRoad asks ApproachAt what both ends look like, derives
 * from that where lines stop and where crossings interrupt them, and leaves the crossings and stop
 * lines themselves to PaintApproach. Positions are given as metres along the centreline and an
 * offset from it, positive to the right, until Strip turns them into points.
 */
#include "roads/RoadMarkings.h"

#include <algorithm>
#include <cmath>

#include "roads/JunctionCorners.h"

namespace busline {
namespace {

constexpr float kPiece = 20.0f;  // long lines are cut so each piece lands in one tile
constexpr float kEdgeWidth = 0.15f;
constexpr float kLaneWidth = 0.12f;
constexpr float kStopWidth = 0.4f;
constexpr float kZebraStripe = 0.5f;
constexpr float kZebraPitch = 1.0f;

// Ranges [x, y] of `from`..`to` not covered by any gap.
std::vector<Vec2> Subtract(float from, float to, const std::vector<Vec2>& gaps) {
    // Starts with the whole range and cuts each gap out of whatever is left, so gaps may overlap
    // or come in any order. For 0 to 100 with gaps 0.6 to 3.6 and 96.4 to 99.4, this leaves 0 to
    // 0.6, 3.6 to 96.4 and 99.4 to 100. A gap that merely touches a range leaves it whole, and one
    // that covers it removes it.
    std::vector<Vec2> out{{from, to}};
    for (const Vec2& g : gaps) {
        std::vector<Vec2> next;
        for (const Vec2& r : out) {
            if (g.y <= r.x || g.x >= r.y) {
                next.push_back(r);
                continue;
            }
            if (g.x > r.x) next.push_back({r.x, g.x});
            if (g.y < r.y) next.push_back({g.y, r.y});
        }
        out = std::move(next);
    }
    return out;
}

}  // namespace

void RoadMarkings::Paint(TiledMesh& out) const {
    for (std::size_t r = 0; r < layout_.roads().size(); ++r) PaintRoad(static_cast<int>(r), out);
    for (std::size_t n = 0; n < layout_.map().nodes.size(); ++n) PaintCorners(static_cast<int>(n), out);
}

RoadMarkings::Approach RoadMarkings::ApproachAt(int node, bool oneWayRoad) const {
    Approach a;
    // Traffic on a ring has the right of way: its own ends stay unmarked.
    if (layout_.JunctionRadius(node) <= 0.0f || oneWayRoad) return a;
    a.junction = true;
    if (layout_.IsRoundabout(node)) {
        // Give way at the ring; the crossing sits back, where waiting traffic queues.
        a.giveWay = true;
        a.lineAt = 0.6f;
        a.zebraNear = 6.0f;
        a.zebraFar = 9.0f;
    } else {
        // From the junction outwards: the crossing from 0.6 to 3.6 m, then the stop line from 4.4
        // to 4.8 m, so that vehicles halt before the crossing.
        a.zebraNear = 0.6f;
        a.zebraFar = 3.6f;
        a.lineAt = 4.4f;
    }
    return a;
}

void RoadMarkings::PaintRoad(int r, TiledMesh& out) const {
    const LaidRoad& road = layout_.roads()[static_cast<std::size_t>(r)];
    const MapRoad& authored = layout_.map().roads[static_cast<std::size_t>(r)];
    const float a = road.edgeStart(), b = road.edgeEnd();
    // Also covers an end that lies before the start, where the junctions leave nothing of the road
    // between them. Such a road gets no crossings or stop lines either.
    if (b - a < 1.0f) return;
    const Approach first = ApproachAt(road.from, authored.oneWay), last = ApproachAt(road.to, authored.oneWay);
    std::vector<Vec2> zebras;
    // Distances from a road end become positions along the road. At the far end they count
    // backwards, so near and far swap: with b at 200, 0.6 to 3.6 becomes 196.4 to 199.4.
    if (first.junction) zebras.push_back({a + first.zebraNear, a + first.zebraFar});
    if (last.junction) zebras.push_back({b - last.zebraFar, b - last.zebraNear});
    // Lane and centre lines stop at the stop or give-way lines.
    const float from = first.junction ? a + first.lineAt + kStopWidth : a;
    const float to = last.junction ? b - last.lineAt - kStopWidth : b;

    const float edge = road.halfWidth - kEdgeInset;
    for (float side : {-1.0f, 1.0f}) Line(road, a, b, side * edge, kEdgeWidth, 0.0f, 0.0f, zebras, out);
    // The lane boundary where the directions meet: 1 of 2 lanes, 2 of 4. On a one-way road -1
    // matches no j, so every boundary gets a broken lane line.
    const int centre = authored.oneWay ? -1 : authored.lanes / 2;
    for (int j = 1; j < authored.lanes; ++j) {
        const float offset = -road.halfWidth + static_cast<float>(j) * authored.laneWidth;
        if (j != centre) {
            // Lanes going the same way: broken lines, shorter on the tight ring.
            const float dash = authored.oneWay ? 2.0f : 3.0f, gap = authored.oneWay ? 4.0f : 6.0f;
            Line(road, from, to, offset, kLaneWidth, dash, gap, zebras, out);
        } else if (authored.lanes >= 4) {
            // Avenues: a double solid line keeps the directions apart.
            for (float side : {-1.0f, 1.0f}) Line(road, from, to, offset + side * 0.12f, 0.1f, 0.0f, 0.0f, zebras, out);
        } else {
            Line(road, from, to, offset, kLaneWidth, 3.0f, 5.0f, zebras, out);
        }
    }
    if (first.junction) PaintApproach(r, true, first, out);
    if (last.junction) PaintApproach(r, false, last, out);
}

void RoadMarkings::PaintApproach(int r, bool atStart, const Approach& approach, TiledMesh& out) const {
    const LaidRoad& road = layout_.roads()[static_cast<std::size_t>(r)];
    const MapRoad& authored = layout_.map().roads[static_cast<std::size_t>(r)];
    const float end = atStart ? road.edgeStart() : road.edgeEnd();
    const float toward = atStart ? 1.0f : -1.0f;  // from the road end into the road
    // Sorts the two positions, since Strip expects the smaller first and at the far end the larger
    // distance is the smaller position.
    auto span = [&](float near, float far) {
        const float s0 = end + toward * near, s1 = end + toward * far;
        return Vec2(std::min(s0, s1), std::max(s0, s1));
    };
    // Zebra stripes run along the road, centred across its whole width.
    const Vec2 zebra = span(approach.zebraNear, approach.zebraFar);
    // n stripes take up n pitches less one gap, and 0.8 m of the width is kept free. With a half
    // width of 3.5, (7 - 0.8 + 0.5) / 1 gives 6 stripes, 5.5 m in all, so the first starts at
    // -2.75 and the last ends at 2.75.
    const int stripes = static_cast<int>((2.0f * road.halfWidth - 0.8f + kZebraPitch - kZebraStripe) / kZebraPitch);
    const float first = -0.5f * (static_cast<float>(stripes) * kZebraPitch - (kZebraPitch - kZebraStripe));
    for (int i = 0; i < stripes; ++i) {
        const float o = first + static_cast<float>(i) * kZebraPitch;
        Strip(road, zebra.x, zebra.y, o, o + kZebraStripe, out);
    }

    // Across the lanes arriving at this end (right-hand traffic).
    const float inner = authored.oneWay ? -road.halfWidth + 0.2f : 0.1f, outer = road.halfWidth - 0.2f;
    if (authored.oneWay && atStart) return;  // nothing arrives there
    // Traffic reaching the far end drives on the right, at positive offsets. Traffic reaching the
    // start comes the other way, so its side has negative offsets and the range is mirrored, still
    // with o0 below o1.
    const float o0 = atStart && !authored.oneWay ? -outer : inner, o1 = atStart && !authored.oneWay ? -inner : outer;
    if (!approach.giveWay) {
        const Vec2 bar = span(approach.lineAt, approach.lineAt + kStopWidth);
        Strip(road, bar.x, bar.y, o0, o1, out);
        return;
    }
    // Give way: two rows of short dashes.
    for (float row : {0.0f, 0.5f}) {
        const Vec2 bar = span(approach.lineAt + row, approach.lineAt + row + 0.3f);
        // Dashes of 0.6 m with 0.4 m between them; one that would not fit whole is left out. From
        // 0.1 to 3.3 they start at 0.1, 1.1 and 2.1. The small tolerance keeps a dash that ends
        // right at the edge despite rounding.
        for (float o = o0; o + 0.6f <= o1 + 1e-3f; o += 1.0f) Strip(road, bar.x, bar.y, o, o + 0.6f, out);
    }
}

void RoadMarkings::PaintCorners(int node, TiledMesh& out) const {
    // The same inset as for the straight edge lines, so that the curves meet them.
    for (const JunctionCorner& corner : JunctionCorners::At(layout_, node, kEdgeInset)) Curve(corner.curve, kEdgeWidth, out);
}

void RoadMarkings::Strip(const LaidRoad& road, float s0, float s1, float o0, float o1, TiledMesh& out) const {
    // A strip of 50 m becomes 3 equal pieces. Neighbours compute their shared end with the same
    // expression, so no crack opens between them.
    const int pieces = std::max(1, static_cast<int>(std::ceil((s1 - s0) / kPiece)));
    for (int p = 0; p < pieces; ++p) {
        const float p0 = s0 + (s1 - s0) * static_cast<float>(p) / static_cast<float>(pieces);
        const float p1 = s0 + (s1 - s0) * static_cast<float>(p + 1) / static_cast<float>(pieces);
        std::vector<Vec3> left, right;
        for (float s : road.line.Bends(p0, p1)) {
            left.push_back(road.line.OffsetPoint(s, o0) + Vec3(0.0f, kLift, 0.0f));
            right.push_back(road.line.OffsetPoint(s, o1) + Vec3(0.0f, kLift, 0.0f));
        }
        // The mean of the four corners picks the one tile that takes the whole piece, even where
        // it reaches over the tile's border.
        const Vec3 anchor = 0.25f * (left.front() + left.back() + right.front() + right.back());
        out.At(anchor).Ribbon(left, right, [](std::size_t) { return kWhite; });
    }
}

void RoadMarkings::Line(const LaidRoad& road, float s0, float s1, float offset, float width, float dash, float gap,
                        const std::vector<Vec2>& gaps, TiledMesh& out) const {
    // Also drops a reversed range, which a road under 9.6 m between two ordinary junctions
    // produces, as each end takes 4.8 m.
    if (s1 - s0 < 0.1f) return;
    std::vector<Vec2> pieces;
    if (dash <= 0.0f) {
        pieces.push_back({s0, s1});
    } else {
        // The dash pattern is laid out first and the gaps are cut from it afterwards, so a
        // crossing doesn't shift the dashes beyond it. Remnants of 0.2 m or less are not painted.
        for (float s = s0; s < s1; s += dash + gap) pieces.push_back({s, std::min(s + dash, s1)});
    }
    for (const Vec2& piece : pieces)
        for (const Vec2& kept : Subtract(piece.x, piece.y, gaps))
            if (kept.y - kept.x > 0.2f) Strip(road, kept.x, kept.y, offset - 0.5f * width, offset + 0.5f * width, out);
}

void RoadMarkings::Curve(const std::vector<Vec3>& points, float width, TiledMesh& out) {
    std::vector<Vec3> left, right;
    for (std::size_t i = 0; i < points.size(); ++i) {
        // The direction runs from the previous point to the next, which gives both ribbon edges a
        // smooth turn; at the ends the point itself stands in for the missing neighbour.
        const Vec3 ahead = points[std::min(i + 1, points.size() - 1)] - points[i > 0 ? i - 1 : 0];
        const Vec3 side = Centreline::RightOf(ahead) * (0.5f * width);
        left.push_back(points[i] - side + Vec3(0, kLift, 0));
        right.push_back(points[i] + side + Vec3(0, kLift, 0));
    }
    out.At(points[points.size() / 2]).Ribbon(left, right, [](std::size_t) { return kWhite; });
}

}  // namespace busline
