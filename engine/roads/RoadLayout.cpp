/*
 * Places a road map in the world and answers questions about its shape. The constructor lays a
 * centreline per road, records which roads meet at each node, then sizes the junctions and trims
 * the road ends to fit. The queries only read those tables, so they all work with node and road
 * indices into the map's own lists. EndsAt and KerbedStretches build on the trimmed edges, while
 * IsConnected and the junction tests need just the incidence lists, radii and map data.
 */
#include "roads/RoadLayout.h"

#include <algorithm>
#include <cmath>

namespace busline {
namespace {
constexpr float kJunctionClearance = 2.0f;  // room for the corner beyond the widest road
}

RoadLayout::RoadLayout(RoadMap map) : map_(std::move(map)) {
    incident_.resize(map_.nodes.size());
    for (std::size_t i = 0; i < map_.roads.size(); ++i) {
        const MapRoad& r = map_.roads[i];
        LaidRoad laid;
        // An unknown id gives -1, which would index far out of range below, so the map must name
        // existing nodes.
        laid.from = NodeIndex(r.from);
        laid.to = NodeIndex(r.to);
        laid.halfWidth = 0.5f * r.width();
        laid.line = LineOf(r, map_.nodes[static_cast<std::size_t>(laid.from)].position,
                           map_.nodes[static_cast<std::size_t>(laid.to)].position);
        incident_[static_cast<std::size_t>(laid.from)].push_back(static_cast<int>(i));
        incident_[static_cast<std::size_t>(laid.to)].push_back(static_cast<int>(i));
        // One entry per map road in the same order, so a road index fits both roads_ and
        // map_.roads.
        roads_.push_back(std::move(laid));
    }
    junctionRadius_.assign(map_.nodes.size(), 0.0f);
    for (std::size_t n = 0; n < incident_.size(); ++n) {
        // With fewer than three roads the radius stays 0, so roads run right up to the node.
        if (incident_[n].size() < 3) continue;
        float widest = 0.0f;
        for (int r : incident_[n]) widest = std::max(widest, roads_[static_cast<std::size_t>(r)].halfWidth);
        // Half widths of 3.5 and 7 with a pavement of 2 give 7 + 2 + 2 = 11. This needs every road
        // laid already, and the trims below need every radius.
        junctionRadius_[n] = widest + map_.pavementWidth + kJunctionClearance;
    }
    for (LaidRoad& r : roads_) {
        r.trimStart = junctionRadius_[static_cast<std::size_t>(r.from)];
        r.trimEnd = junctionRadius_[static_cast<std::size_t>(r.to)];
    }

    boundsMin_ = Vec3(1e30f);
    boundsMax_ = Vec3(-1e30f);
    auto grow = [this](const Vec3& p) {
        boundsMin_ = glm::min(boundsMin_, p);
        boundsMax_ = glm::max(boundsMax_, p);
    };
    for (const LaidRoad& r : roads_)
        for (const Vec3& p : r.line.points()) grow(p);
    // Without roads nothing grew the box, and it would stay inside out. It covers centreline
    // points only, not the road widths.
    if (roads_.empty()) boundsMin_ = boundsMax_ = Vec3(0.0f);
}

Centreline RoadLayout::LineOf(const MapRoad& road, const Vec3& a, const Vec3& b) {
    // Control points win over an arc radius when a road has both.
    if (!road.control.empty()) return Centreline::Bezier(a, road.control, b);
    if (road.arcRadius != 0.0f) return Centreline::Arc(a, b, road.arcRadius);
    return Centreline::Straight(a, b);
}

int RoadLayout::NodeIndex(const std::string& id) const {
    for (std::size_t i = 0; i < map_.nodes.size(); ++i)
        if (map_.nodes[i].id == id) return static_cast<int>(i);
    return -1;
}

int RoadLayout::RoadIndex(const std::string& id) const {
    for (std::size_t i = 0; i < map_.roads.size(); ++i)
        if (map_.roads[i].id == id) return static_cast<int>(i);
    return -1;
}

Vec3 RoadLayout::JunctionAxis(int node) const {
    const auto& roads = incident_[static_cast<std::size_t>(node)];
    if (roads.empty()) return kForward;
    // The highest road index is the last road in the map. Its tangent follows the road's own
    // from-to direction, so it points into the node when the road ends there.
    const LaidRoad& last = roads_[static_cast<std::size_t>(*std::max_element(roads.begin(), roads.end()))];
    return last.from == node ? last.line.TangentAt(0.0f) : last.line.TangentAt(last.line.length());
}

std::vector<RoadEnd> RoadLayout::EndsAt(int node) const {
    std::vector<RoadEnd> ends;
    for (int r : incident_[static_cast<std::size_t>(node)]) {
        const LaidRoad& road = roads_[static_cast<std::size_t>(r)];
        for (bool atStart : {true, false}) {
            if ((atStart ? road.from : road.to) != node) continue;
            RoadEnd end;
            end.road = r;
            end.atStart = atStart;
            end.edge = atStart ? road.edgeStart() : road.edgeEnd();
            end.point = road.line.PointAt(end.edge);
            // Tangents run from `from` to `to`, so at the far end the sign is flipped to point
            // away from the node.
            end.outward = road.line.TangentAt(end.edge) * (atStart ? 1.0f : -1.0f);
            end.right = Centreline::RightOf(end.outward);
            ends.push_back(end);
        }
    }
    // Heading grows turning right (+Z towards +X), so the next one is to the right.
    std::sort(ends.begin(), ends.end(), [](const RoadEnd& a, const RoadEnd& b) {
        // With x first, +Z has heading 0 and +X a quarter turn.
        return std::atan2(a.outward.x, a.outward.z) < std::atan2(b.outward.x, b.outward.z);
    });
    return ends;
}

bool RoadLayout::IsRoundabout(int node) const {
    const auto& roads = incident_[static_cast<std::size_t>(node)];
    return std::any_of(roads.begin(), roads.end(), [this](int r) { return map_.roads[static_cast<std::size_t>(r)].oneWay; });
}

bool RoadLayout::IsSignalled(int node) const {
    if (Degree(node) < 3 || JunctionRadius(node) <= 0.0f || IsRoundabout(node)) return false;
    const auto& roads = incident_[static_cast<std::size_t>(node)];
    // Exactly three roads are left for the second test, and each of them needs four lanes.
    return Degree(node) >= 4 ||
           std::all_of(roads.begin(), roads.end(), [this](int r) { return map_.roads[static_cast<std::size_t>(r)].lanes >= 4; });
}

float RoadLayout::TotalLength() const {
    float total = 0.0f;
    for (const LaidRoad& r : roads_) total += r.line.length();
    return total;
}

// Flood fill from node 0 that follows roads both ways, ignoring one-way rules. Marking nodes as
// they are pushed puts each on the stack once.
bool RoadLayout::IsConnected() const {
    if (incident_.empty()) return true;
    std::vector<bool> seen(incident_.size(), false);
    std::vector<int> open{0};
    seen[0] = true;
    while (!open.empty()) {
        const int n = open.back();
        open.pop_back();
        for (int r : incident_[static_cast<std::size_t>(n)]) {
            const LaidRoad& road = roads_[static_cast<std::size_t>(r)];
            const int other = road.from == n ? road.to : road.from;
            if (!seen[static_cast<std::size_t>(other)]) {
                seen[static_cast<std::size_t>(other)] = true;
                open.push_back(other);
            }
        }
    }
    return std::all_of(seen.begin(), seen.end(), [](bool s) { return s; });
}

std::vector<std::pair<float, float>> RoadLayout::KerbedStretches(int road, float side) const {
    const LaidRoad& laid = roads_[static_cast<std::size_t>(road)];
    std::vector<std::pair<float, float>> cuts;
    for (const MapDriveway& d : map_.driveways) {
        // Any side other than "left" counts as right.
        if (RoadIndex(d.road) != road || (d.side == "left") != (side < 0.0f)) continue;
        cuts.emplace_back(d.from, d.to);
    }
    std::sort(cuts.begin(), cuts.end());
    std::vector<std::pair<float, float>> out;
    float start = laid.edgeStart();
    // Sweeps the sorted cuts, keeping `start` at the end of the last one. With edges at 10 and 90
    // and cuts 20-30 and 25-40, it gives 10-20 and 40-90.
    for (const auto& [from, to] : cuts) {
        const float end = std::min(from, laid.edgeEnd());
        if (end > start) out.emplace_back(start, end);
        // The maximum stops a cut nested in an earlier one, or lying before the edge, from moving
        // `start` back.
        start = std::max(start, to);
    }
    if (laid.edgeEnd() > start) out.emplace_back(start, laid.edgeEnd());
    return out;
}

}  // namespace busline
