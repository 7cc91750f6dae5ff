/*
 * Plans where props stand by running one pass per kind over the same growing list. Lamps, trees,
 * benches and bins go through Free, which checks roads, buildings, clearings and what is already
 * in the list, so the order in Plan decides who gives way: signals come first and park trees last.
 * Variation comes from StableNoise fed with road, cell and item numbers, so equal input gives an
 * equal plan. The layout is held by reference and must outlive this object.
 */
#include "roads/StreetFurniture.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "roads/JunctionRules.h"
#include "roads/StableNoise.h"

namespace busline {
namespace {

constexpr float kLampBehindWalk = 0.4f;   // pole behind the pavement's back edge
constexpr float kTreeBehindWalk = 2.5f;   // crowns just reach over the walk
constexpr float kJunctionGap = 6.0f;      // no lamps or trees right at a road's end
constexpr float kParkCell = 22.0f;

// Yaw 0 looks along +Z and grows towards +X: direction (1, 0, 0) gives a quarter turn, about 1.57.
float YawOf(const Vec3& direction) { return std::atan2(direction.x, direction.z); }

}  // namespace

float Footprint::Distance(const Vec3& point) const {
    const Vec3 across{along.z, 0.0f, -along.x};
    const Vec3 d = point - centre;
    const float u = std::abs(glm::dot(d, along)) - half.x, v = std::abs(glm::dot(d, across)) - half.y;
    // Inside, both values are negative and the larger one belongs to the nearest edge: at the
    // centre of a plan with half extents 10 and 5 they are -10 and -5, so the answer is -5.
    if (u <= 0.0f && v <= 0.0f) return std::max(u, v);
    return glm::length(Vec2(std::max(u, 0.0f), std::max(v, 0.0f)));
}

StreetFurniture::StreetFurniture(const RoadLayout& layout, std::vector<Footprint> buildings, float kerbThickness)
    : layout_(layout), buildings_(std::move(buildings)), roads_(layout), kerb_(kerbThickness) {}

std::vector<PropPlacement> StreetFurniture::Plan() const {
    std::vector<PropPlacement> out;
    Signals(out);
    Lamps(out);
    Islands(out);
    StreetTrees(out);
    ParkTrees(out);
    return out;
}

bool StreetFurniture::NearBuilding(const Vec3& point, float within) const {
    return std::any_of(buildings_.begin(), buildings_.end(), [&](const Footprint& f) {
        const Vec3 d = point - f.centre;
        // The two half extents together are never less than the half diagonal, so this circle
        // cannot drop a building the exact test would catch.
        const float reach = f.half.x + f.half.y + within;  // cheap bound before the exact test
        return d.x * d.x + d.z * d.z < reach * reach && f.Distance(point) < within;
    });
}

bool StreetFurniture::Free(const Vec3& point, float fromRoad, float fromBuilding, float fromProps,
                           const std::vector<PropPlacement>& placed) const {
    // Clearance never reports more than RoadProximity::kReach, so a fromRoad above 40 m would
    // refuse every point.
    if (roads_.Clearance(point) < fromRoad || NearBuilding(point, fromBuilding)) return false;
    for (const MapClearing& c : layout_.map().clearings)
        if (glm::distance(Vec2(point.x, point.z), Vec2(c.position.x, c.position.z)) < c.radius) return false;
    const float limit2 = fromProps * fromProps;
    return std::none_of(placed.begin(), placed.end(), [&](const PropPlacement& p) {
        const Vec3 d = p.position - point;
        return d.x * d.x + d.z * d.z < limit2;
    });
}

PropPlacement StreetFurniture::Tree(const Vec3& at, int a, int b) {
    PropPlacement tree;
    // Each property draws with its own last number; sharing one would tie, say, a tree's heading
    // to its shape.
    tree.mesh = StableNoise::Unit(a, b, 1) < 0.72f ? "tree_round" : "tree_cone";
    tree.position = at;
    tree.yaw = 6.2832f * StableNoise::Unit(a, b, 2);
    const float size = tree.mesh == "tree_round" ? 7.0f : 8.0f;
    // The factor runs from 0.8 to 1.25, so round trees come out 5.6 to 8.75 m in size and cones
    // 6.4 to 10 m.
    tree.scale = size * (0.8f + 0.45f * StableNoise::Unit(a, b, 3));
    // Lighter or darker foliage, never shifted towards yellow.
    const float k = 0.85f + 0.25f * StableNoise::Unit(a, b, 4);
    tree.tint = {k, k * (1.0f + 0.08f * StableNoise::Unit(a, b, 5)), k};
    return tree;
}

void StreetFurniture::Lamps(std::vector<PropPlacement>& out) const {
    const float walk = layout_.map().pavementWidth;
    for (std::size_t r = 0; r < layout_.roads().size(); ++r) {
        const LaidRoad& road = layout_.roads()[r];
        // The map's roads and the laid roads are read with the same index, so the two lists must
        // keep the same order.
        const MapRoad& authored = layout_.map().roads[r];
        const float a = road.edgeStart() + kJunctionGap, b = road.edgeEnd() - kJunctionGap;
        // A road whose laid part is 12 m or shorter has nothing left between the two gaps and gets
        // no lamps.
        if (b <= a) continue;
        const float spacing = authored.oneWay ? 22.0f : authored.lanes >= 4 ? 34.0f : 38.0f;
        std::vector<float> sides{-1.0f, 1.0f};
        // Round a ring the lamps stand on its outside; the island gets trees.
        if (authored.oneWay && authored.arcRadius != 0.0f) sides = {authored.arcRadius > 0.0f ? -1.0f : 1.0f};
        for (float side : sides) {
            // With 38 m spacing one side starts at 0 and the other at 19 m, so along the road a
            // lamp comes about every 19 m.
            const float phase = side > 0.0f ? 0.0f : 0.5f * spacing;  // staggered across the road
            for (float s = a + phase; s <= b; s += spacing) {
                const Vec3 right = road.line.RightAt(s) * side;
                const Vec3 at = road.line.PointAt(s) + right * (road.halfWidth + kerb_ + walk + kLampBehindWalk);
                // The pole stands 0.4 m behind the walk but only 0.2 m is asked for, so its own
                // road does not refuse it through rounding, while another road close by still
                // does.
                if (!Free(at, kerb_ + walk + 0.2f, 0.4f, 3.0f, out)) continue;
                out.push_back({"street_lamp", at, YawOf(-right), 8.0f, Vec3(1.0f)});
            }
        }
    }
}

void StreetFurniture::StreetTrees(std::vector<PropPlacement>& out) const {
    const float walk = layout_.map().pavementWidth;
    for (std::size_t r = 0; r < layout_.roads().size(); ++r) {
        const LaidRoad& road = layout_.roads()[r];
        const MapRoad& authored = layout_.map().roads[r];
        if (authored.oneWay) continue;
        const float a = road.edgeStart() + kJunctionGap, b = road.edgeEnd() - kJunctionGap;
        // The number runs on over both sides and also counts refused spots, so the draws differ
        // along the road and a refused tree does not change those after it.
        int i = 0;
        for (float side : {-1.0f, 1.0f}) {
            for (float s0 = a + 4.0f; s0 <= b; s0 += 15.0f, ++i) {
                // Shifts each tree by up to 1.5 m either way. Starting 4 m past a keeps it clear
                // of the near gap, and the minimum keeps it from passing b.
                const float s = std::min(b, s0 + 3.0f * (StableNoise::Unit(static_cast<int>(r), i, 7) - 0.5f));
                const Vec3 right = road.line.RightAt(s) * side, base = road.line.PointAt(s);
                const float behind = road.halfWidth + kerb_ + walk;
                const Vec3 at = base + right * (behind + kTreeBehindWalk);
                if (!Free(at, kerb_ + walk + kTreeBehindWalk - 0.2f, 2.8f, 4.5f, out)) continue;
                out.push_back(Tree(at, static_cast<int>(r), i));
                // Now and then a bench under the tree facing the road, and a bin beside it.
                if (StableNoise::Unit(static_cast<int>(r), i, 8) > 0.22f) continue;
                const Vec3 tangent = road.line.TangentAt(s);
                const Vec3 bench = base + right * (behind + 0.9f) + tangent * 2.5f;
                const Vec3 bin = base + right * (behind + 0.6f) - tangent * 2.2f;
                // The tree just added is in the list too; the bench lies about 3 m from it, well
                // beyond the 1.5 m asked for here.
                if (Free(bench, kerb_ + walk + 0.5f, 1.0f, 1.5f, out)) out.push_back({"bench", bench, YawOf(-right), 1.8f, Vec3(1.0f)});
                if (Free(bin, kerb_ + walk + 0.3f, 0.8f, 1.5f, out)) out.push_back({"bin", bin, YawOf(-right), 1.0f, Vec3(1.0f)});
            }
        }
    }
}

void StreetFurniture::ParkTrees(std::vector<PropPlacement>& out) const {
    const float walk = layout_.map().pavementWidth, margin = 0.7f * layout_.map().groundMargin;
    const Vec3 lo = layout_.boundsMin() - Vec3(margin), hi = layout_.boundsMax() + Vec3(margin);
    // The cast drops a part cell at the far edge, so the last strip, narrower than 22 m, gets no
    // trees.
    const int nx = static_cast<int>((hi.x - lo.x) / kParkCell), nz = static_cast<int>((hi.z - lo.z) / kParkCell);
    for (int i = 0; i < nx; ++i) {
        for (int k = 0; k < nz; ++k) {
            // Each cell offers one candidate at a random spot within it. The height comes from the
            // layout's own bounds, since lo.y has been lowered by the margin.
            const Vec3 at{lo.x + (static_cast<float>(i) + StableNoise::Unit(i, k, 1)) * kParkCell, layout_.boundsMin().y,
                          lo.z + (static_cast<float>(k) + StableNoise::Unit(i, k, 2)) * kParkCell};
            // Groves where the noise is high; a thin belt of woods round the town.
            const float grove = StableNoise::Smooth(at.x, at.z, 140.0f, 17);
            // Noise of 0.55 or less gives no chance, 0.7 gives 0.3, and from 0.9 up the chance
            // stays at 0.7.
            float chance = std::clamp((grove - 0.55f) * 2.0f, 0.0f, 0.7f);
            const bool outside = at.x < layout_.boundsMin().x || at.x > layout_.boundsMax().x ||
                                 at.z < layout_.boundsMin().z || at.z > layout_.boundsMax().z;
            if (outside) chance = std::max(chance, 0.2f);
            if (StableNoise::Unit(i, k, 3) >= chance) continue;
            if (!Free(at, kerb_ + walk + 4.0f, 4.0f, 5.0f, out)) continue;
            // Adding 1000 here, and 2000 for islands, keeps these draws apart from the street
            // trees', which pass the plain road number.
            out.push_back(Tree(at, 1000 + i, k));
            if (StableNoise::Unit(i, k, 4) < 0.06f) {
                const float yaw = 6.2832f * StableNoise::Unit(i, k, 5);
                // The bench is moved along its own heading, so it sits with its back to the tree.
                const Vec3 bench = at + Vec3(std::sin(yaw), 0.0f, std::cos(yaw)) * 2.6f;
                if (Free(bench, kerb_ + walk + 2.0f, 2.0f, 1.5f, out)) out.push_back({"bench", bench, yaw, 1.8f, Vec3(1.0f)});
            }
        }
    }
}

void StreetFurniture::Signals(std::vector<PropPlacement>& out) const {
    // Signals skip the Free test and stand exactly where the junction rules put them; later props
    // keep clear of them instead.
    for (const SignalApproach& head : JunctionRules::SignalHeads(layout_, kerb_))
        out.push_back({"traffic_light", head.headPosition, head.headYaw, 4.2f, Vec3(1.0f)});
}

void StreetFurniture::Islands(std::vector<PropPlacement>& out) const {
    // Group the one-way roads into rings by the nodes they share.
    const std::size_t count = layout_.roads().size();
    // Each road starts as its own group and points at itself; joining two groups makes one root
    // point at the other, and root follows the links to the end.
    std::vector<int> group(count);
    std::iota(group.begin(), group.end(), 0);
    auto root = [&](int r) {
        while (group[static_cast<std::size_t>(r)] != r) r = group[static_cast<std::size_t>(r)];
        return r;
    };
    for (std::size_t a = 0; a < count; ++a)
        for (std::size_t b = a + 1; b < count; ++b) {
            if (!layout_.map().roads[a].oneWay || !layout_.map().roads[b].oneWay) continue;
            const LaidRoad &ra = layout_.roads()[a], &rb = layout_.roads()[b];
            if (ra.from == rb.from || ra.from == rb.to || ra.to == rb.from || ra.to == rb.to)
                group[static_cast<std::size_t>(root(static_cast<int>(b)))] = root(static_cast<int>(a));
        }
    const float walk = layout_.map().pavementWidth;
    for (std::size_t g = 0; g < count; ++g) {
        // Handles each ring once, at the road that is its group's root.
        if (!layout_.map().roads[g].oneWay || root(static_cast<int>(g)) != static_cast<int>(g)) continue;
        Vec3 centre(0.0f);
        int points = 0;
        for (std::size_t r = 0; r < count; ++r)
            if (layout_.map().roads[r].oneWay && root(static_cast<int>(r)) == static_cast<int>(g))
                for (const Vec3& p : layout_.roads()[r].line.points()) centre += p, ++points;
        // This is the mean of the centreline points, so it is the true middle only where they are
        // spread evenly round the ring.
        centre /= static_cast<float>(points);
        // Becomes the free radius inside the walk: a centreline 20 m out with a half width of 4, a
        // kerb of 0.3 and a walk of 2.7 leaves 13 m.
        float inner = 1e9f;
        for (std::size_t r = 0; r < count; ++r)
            if (layout_.map().roads[r].oneWay && root(static_cast<int>(r)) == static_cast<int>(g))
                for (const Vec3& p : layout_.roads()[r].line.points())
                    inner = std::min(inner, glm::distance(p, centre) - layout_.roads()[r].halfWidth - kerb_ - walk);
        if (inner < 6.0f || roads_.Clearance(centre) < 3.0f) continue;  // not a ring with an island
        out.push_back({"flower_bed", centre, 0.0f, 0.6f * inner, Vec3(1.0f)});
        for (int t = 0; t < 8; ++t) {
            // Starts an eighth of a half turn round and steps by 45 degrees, so eight trees close
            // the circle.
            const float angle = 0.3927f + 0.7854f * static_cast<float>(t);
            const Vec3 at = centre + Vec3(std::sin(angle), 0.0f, std::cos(angle)) * (0.65f * inner);
            // On a small island neighbours stand closer than the 4 m asked for: an inner radius of
            // 7 puts them 3.5 m apart, so every second one is refused.
            if (Free(at, kerb_ + walk + 2.0f, 2.0f, 4.0f, out)) out.push_back(Tree(at, 2000 + static_cast<int>(g), t));
        }
    }
}

}  // namespace busline
