/*
 * Turns a route into one that swings out at tight turns round a kerb's end. Plan finds the turns,
 * adds points where the way eases back, and stores an outward direction, a share and a turn index
 * for each point of plain_. Build then copies plain_ and shifts the points of the turns marked
 * wide, and Choose flips one mark and builds again. The per-point lists run parallel to plain_ and
 * must change together with it. Until Plan has run there are no turns, so Choose returns false and
 * AlongAt gives 0.
 */
#include "autopilot/WideTurns.h"

#include <algorithm>
#include <cmath>

#include "roads/RoadLayout.h"

namespace busline {
namespace {

constexpr float kBendingDeg = 2.0f;  // a point turning less than this is not part of a turn

Vec3 FlatUnit(const Vec3& v) {
    const Vec3 f{v.x, 0.0f, v.z};
    const float len = glm::length(f);
    return len > 1e-5f ? f / len : Vec3(0.0f);
}

// Positive when b points to the left of a, in step with LeftOf: from (0,0,1) to (-1,0,0) it gives
// 0*0 - 1*(-1) = 1.
float Cross2(const Vec3& a, const Vec3& b) { return a.x * b.z - a.z * b.x; }

Vec3 LeftOf(const Vec3& d) { return {-d.z, 0.0f, d.x}; }

// Flat at both ends, so a ramp built from it starts and stops without a kink.
float Smooth(float u) {
    u = std::clamp(u, 0.0f, 1.0f);
    return u * u * (3.0f - 2.0f * u);
}

std::vector<float> AlongOf(const std::vector<Vec3>& route) {
    std::vector<float> along(route.size(), 0.0f);
    for (std::size_t i = 1; i < route.size(); ++i) along[i] = along[i - 1] + glm::length(Vec2(route[i].x - route[i - 1].x, route[i].z - route[i - 1].z));
    return along;
}

// Where a turn swings out, in metres along the route, and which way is out there.
struct Swing {
    float start = 0.0f, end = 0.0f, back = 0.0f;  // out from start, fully at end, back in by back
    float outSide = 1.0f;                         // +1: out is to the left of the way
};

}  // namespace

std::vector<Vec3> WideTurns::KerbEndsOf(const RoadLayout& layout) {
    std::vector<Vec3> ends;
    for (std::size_t r = 0; r < layout.roads().size(); ++r) {
        const LaidRoad& road = layout.roads()[r];
        if (road.edgeEnd() - road.edgeStart() < 1.0f) continue;
        for (float side : {-1.0f, 1.0f})
            for (const auto& [s0, s1] : layout.KerbedStretches(static_cast<int>(r), side)) {
                if (s1 - s0 < 0.05f) continue;
                ends.push_back(road.line.OffsetPoint(s0, side * road.halfWidth));
                ends.push_back(road.line.OffsetPoint(s1, side * road.halfWidth));
            }
    }
    return ends;
}

bool WideTurns::KerbInside(const Vec3& at, const Vec3& outward) const {
    for (const Vec3& kerb : kerbEnds_) {
        const Vec3 d{kerb.x - at.x, 0.0f, kerb.z - at.z};
        // Only kerb ends on the side away from `outward` count; one level with the point gives a
        // dot of 0 and is left out.
        if (glm::dot(d, outward) < 0.0f && glm::length(d) < settings_.kerbReach) return true;
    }
    return false;
}

void WideTurns::Plan(std::vector<Vec3> route) {
    turns_.clear();
    const std::vector<float> along = AlongOf(route);
    // Runs of points bending the same way, tight enough and ending by a kerb on their inside.
    std::vector<Swing> swings;
    const float bending = glm::radians(kBendingDeg), tight = glm::radians(settings_.tightTurnDeg);
    // The signed bend at point k in radians, positive to the left. It reads both neighbours, so k
    // must run from 1 to size - 2. A repeated point has no direction and reads as no bend.
    const auto turnAt = [&](std::size_t k) {
        const Vec3 a = FlatUnit(route[k] - route[k - 1]), b = FlatUnit(route[k + 1] - route[k]);
        return std::atan2(Cross2(a, b), glm::dot(a, b));
    };
    std::size_t i = 1;
    while (i + 1 < route.size()) {
        const float first = turnAt(i);
        if (std::abs(first) < bending) {
            ++i;
            continue;
        }
        std::size_t end = i;
        float total = first;
        // Stops while end + 1 still has a point after it, which turnAt needs.
        while (end + 2 < route.size()) {
            const float next = turnAt(end + 1);
            if (std::abs(next) < bending || (next > 0.0f) != (first > 0.0f)) break;
            total += next;
            ++end;
        }
        const float outSide = total < 0.0f ? 1.0f : -1.0f;  // turning right, out is to the left
        const Vec3 exit = FlatUnit(route[end + 1] - route[end]);
        // Bends of 30, 30 and 30 degrees over 10 m total 90, which passes the default limits of 60
        // degrees and 25 m. If that run ends at 50 m, its swing starts at 42, peaks at 50 and is
        // back at 62. A single sharp corner has length 0 and passes the length test too.
        if (std::abs(total) >= tight && along[end] - along[i] <= settings_.turnLength && KerbInside(route[end], LeftOf(exit) * outSide))
            swings.push_back({along[end] - settings_.rampIn, along[end], along[end] + settings_.rampOut, outSide});
        i = end + 1;
    }
    // Even points where it eases back, so the way back in is smooth.
    plain_.clear();
    for (std::size_t k = 0; k < route.size(); ++k) {
        if (k > 0) {
            const float from = along[k - 1], to = along[k];
            for (const Swing& s : swings) {
                // Without added points a long straight after the turn would have only its far end
                // to shift, and the ease back would be lost. For a segment from 50 to 70 m with
                // end 50 and back 62, b is 64 and points go in at 52, 54 and so on to 62.
                const float a = std::max(from, s.end), b = std::min(to, s.back + settings_.spacing);
                for (float at = a + settings_.spacing; at < b - 0.5f * settings_.spacing; at += settings_.spacing)
                    plain_.push_back(glm::mix(route[k - 1], route[k], (at - from) / std::max(to - from, 1e-6f)));
            }
        }
        plain_.push_back(route[k]);
    }
    // The added points lie on the old segments, so the swings' distances still hold on the longer
    // list.
    along_ = AlongOf(plain_);
    outward_.assign(plain_.size(), Vec3(0.0f));
    share_.assign(plain_.size(), 0.0f);
    turnOf_.assign(plain_.size(), -1);
    for (std::size_t s = 0; s < swings.size(); ++s) {
        Turn turn;
        bool any = false;
        for (std::size_t k = 0; k < plain_.size(); ++k) {
            const float at = along_[k];
            if (at <= swings[s].start || at >= swings[s].back) continue;
            // Taken from the point before to the point after, so at a corner the outward direction
            // splits the bend; at the route's ends the point itself stands in for the missing
            // neighbour.
            const Vec3 way = FlatUnit(plain_[std::min(k + 1, plain_.size() - 1)] - plain_[k > 0 ? k - 1 : 0]);
            outward_[k] = LeftOf(way) * swings[s].outSide;
            // With end at 50 m the share is 0.5 at 46 m (4 of 8 m in) and 0.5 again at 56 m (6 of
            // 12 m out), with the full 1 at 50.
            share_[k] = at <= swings[s].end ? Smooth((at - swings[s].start) / settings_.rampIn)
                                            : 1.0f - Smooth((at - swings[s].end) / settings_.rampOut);
            // The index this turn will have once pushed below; a swing that covers no points is
            // dropped without leaving a gap.
            turnOf_[k] = static_cast<int>(turns_.size());
            if (!any) {
                turn.first = k;
                turn.firstAlong = at;
                any = true;
            }
            turn.last = k;
        }
        if (any) turns_.push_back(turn);
    }
    Build();
}

float WideTurns::AlongAt(std::size_t segment, const Vec3& position) const {
    if (plain_.size() < 2) return 0.0f;
    segment = std::min(segment, plain_.size() - 2);
    const Vec3 way = FlatUnit(plain_[segment + 1] - plain_[segment]);
    // Projects onto the segment's direction without limiting to its length, so a position before
    // or past the segment still reads correctly along its line: 3 m on and 1 m aside from a start
    // at 40 m gives 43.
    return along_[segment] + glm::dot(Vec3(position.x - plain_[segment].x, 0.0f, position.z - plain_[segment].z), way);
}

bool WideTurns::Choose(std::size_t index, bool wide) {
    if (index >= turns_.size() || turns_[index].wide == wide) return false;
    turns_[index].wide = wide;
    Build();
    return true;
}

void WideTurns::Build() {
    // Starts from the plain points each time, so repeated choices never add up. A share of 0.5
    // with widen 1.5 moves a point 0.75 m.
    route_ = plain_;
    for (std::size_t k = 0; k < route_.size(); ++k)
        if (turnOf_[k] >= 0 && turns_[static_cast<std::size_t>(turnOf_[k])].wide) route_[k] += outward_[k] * (settings_.widen * share_[k]);
}

}  // namespace busline
