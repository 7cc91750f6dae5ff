/*
 * Decides from the road layout how each junction is run and which arriving lanes go first.
 * SignalHeads places one approach per road end at signalled nodes; the constructor classifies the
 * nodes, ties arriving lanes to those approaches, then clears priority where lanes must yield.
 * Everything is held in tables indexed by node or lane, which the queries read.
 */
#include "roads/JunctionRules.h"

#include <cmath>
#include <limits>

#include "roads/LaneGraph.h"
#include "roads/RoadLayout.h"

namespace busline {
namespace {

constexpr float kHeadAhead = 0.8f;     // the pole stands a little into the arm...
constexpr float kHeadBehindKerb = 0.6f;  // ...and back from the kerb

float YawOf(const Vec3& direction) { return std::atan2(direction.x, direction.z); }

// The two roads at a junction that run most nearly straight through it.
std::pair<int, int> MainRoad(const RoadLayout& layout, const std::vector<RoadEnd>& ends) {
    // Stays {-1, -1} with fewer than two ends, which matches no road.
    std::pair<int, int> best{-1, -1};
    float straightest = std::numeric_limits<float>::infinity();
    int widest = -1;
    for (std::size_t i = 0; i < ends.size(); ++i) {
        for (std::size_t j = i + 1; j < ends.size(); ++j) {
            const float d = glm::dot(ends[i].outward, ends[j].outward);  // -1: opposite
            const int lanes = layout.map().roads[static_cast<std::size_t>(ends[i].road)].lanes +
                              layout.map().roads[static_cast<std::size_t>(ends[j].road)].lanes;
            // Wider roads win when two pairs run about as straight.
            if (d < straightest - 0.1f || (d < straightest + 0.1f && lanes > widest)) {
                // Example: a pair at -0.98 with 4 lanes in all loses to a later one at -0.93 with
                // 6, since -0.93 is within 0.1 and the pair is wider.
                straightest = d;
                widest = lanes;
                best = {ends[i].road, ends[j].road};
            }
        }
    }
    return best;
}

}  // namespace

// Makes an approach for every road end, even where no lane arrives, and leaves `lanes` empty: only
// the constructor, which has the lane graph, fills it.
std::vector<SignalApproach> JunctionRules::SignalHeads(const RoadLayout& layout, float kerbThickness) {
    std::vector<SignalApproach> out;
    for (std::size_t n = 0; n < layout.map().nodes.size(); ++n) {
        const int node = static_cast<int>(n);
        if (!layout.IsSignalled(node)) continue;
        for (const RoadEnd& end : layout.EndsAt(node)) {
            const float half = layout.roads()[static_cast<std::size_t>(end.road)].halfWidth;
            SignalApproach a;
            a.node = node;
            a.road = end.road;
            // Arriving traffic drives against `outward`, on the side of -right.
            a.travel = -end.outward;
            a.stopLeft = end.point;
            a.stopRight = end.point - end.right * half;
            // With a half width of 7 m and a kerb of 0.3 m the pole stands 7.9 m from the centre
            // line.
            a.headPosition = end.point + end.outward * kHeadAhead - end.right * (half + kerbThickness + kHeadBehindKerb);
            a.headYaw = YawOf(end.outward);
            out.push_back(std::move(a));
        }
    }
    return out;
}

// Priority starts out true and only give-way and roundabout nodes overwrite it, so lanes into
// bends, dead ends and signals keep it, as do the connectors.
JunctionRules::JunctionRules(const RoadLayout& layout, const LaneGraph& lanes, float kerbThickness)
    : control_(layout.map().nodes.size(), JunctionControl::None),
      priority_(lanes.lanes().size(), true),
      approachOf_(lanes.lanes().size(), -1),
      approaches_(SignalHeads(layout, kerbThickness)) {
    for (std::size_t n = 0; n < control_.size(); ++n) {
        const int node = static_cast<int>(n);
        // The order of the tests settles overlaps: signals win over a roundabout, and both over
        // the plain count of roads.
        if (layout.IsSignalled(node)) {
            control_[n] = JunctionControl::Signals;
            signalled_.push_back(node);
        } else if (layout.IsRoundabout(node)) {
            control_[n] = JunctionControl::Roundabout;
        } else if (layout.Degree(node) >= 3) {
            control_[n] = JunctionControl::GiveWay;
        }
    }
    for (std::size_t a = 0; a < approaches_.size(); ++a) {
        SignalApproach& approach = approaches_[a];
        for (int l : lanes.ArrivalsAt(approach.node)) {
            // A node has several approaches, so each takes only the lanes of its own road.
            if (lanes.lanes()[static_cast<std::size_t>(l)].road != approach.road) continue;
            approach.lanes.push_back(l);
            approachOf_[static_cast<std::size_t>(l)] = static_cast<int>(a);
        }
    }
    for (std::size_t n = 0; n < control_.size(); ++n) {
        const int node = static_cast<int>(n);
        if (control_[n] == JunctionControl::GiveWay) {
            const auto [major, other] = MainRoad(layout, layout.EndsAt(node));
            for (int l : lanes.ArrivalsAt(node)) {
                const int road = lanes.lanes()[static_cast<std::size_t>(l)].road;
                priority_[static_cast<std::size_t>(l)] = road == major || road == other;
            }
        } else if (control_[n] == JunctionControl::Roundabout) {
            // The oneWay flag alone decides here: arriving lanes of a one-way road keep priority,
            // those of a two-way road yield.
            for (int l : lanes.ArrivalsAt(node))
                priority_[static_cast<std::size_t>(l)] = layout.map().roads[static_cast<std::size_t>(lanes.lanes()[static_cast<std::size_t>(l)].road)].oneWay;
        }
    }
}

std::vector<int> JunctionRules::ApproachesAt(int node) const {
    std::vector<int> out;
    for (std::size_t a = 0; a < approaches_.size(); ++a)
        if (approaches_[a].node == node) out.push_back(static_cast<int>(a));
    return out;
}

}  // namespace busline
