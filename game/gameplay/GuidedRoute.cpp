/*
 * Picks the shortest lane route to a target and tracks the bus along it. Plan hands the winner to
 * Set, which wipes the old state and builds a table of running distances, and then Follow projects
 * the bus onto nearby segments. The distance queries read the segment and fraction Follow stored,
 * so route_ and along_ must change together.
 */
#include "gameplay/GuidedRoute.h"

#include <algorithm>
#include <limits>

namespace busline {
namespace {

Vec2 Ground(const Vec3& v) { return {v.x, v.z}; }

}  // namespace

void GuidedRoute::Plan(const LaneGraph& lanes, const Vec3& from, const Vec3& heading, const Vec3& to) {
    std::vector<LanePoint> starts = lanes.LanePointsNear(from, heading, kOwnLaneReach);
    if (starts.size() > kMostStarts) starts.resize(kMostStarts);
    if (starts.empty()) starts.push_back(lanes.NearestLanePoint(from));
    LaneRoute shortest;
    for (const LanePoint& start : starts) {
        LaneRoute route = lanes.Route(start, to);
        if (route.found() && (!shortest.found() || route.length < shortest.length)) shortest = std::move(route);
    }
    Set(std::move(shortest));
    // The result is dropped on purpose of placement only: if Follow refuses, the place stays at
    // the route's first point, where Set put it.
    Follow(from, heading);
}

void GuidedRoute::Set(LaneRoute route) {
    *this = GuidedRoute{};
    route_ = std::move(route);
    along_.reserve(route_.points.size());
    float along = 0.0f;
    for (std::size_t i = 0; i < route_.points.size(); ++i) {
        // Points 30 m and then 20 m apart give along_ the values 0, 30 and 50.
        if (i > 0) along += glm::distance(route_.points[i - 1], route_.points[i]);
        along_.push_back(along);
    }
    if (!route_.points.empty()) place_ = route_.points.front();
}

bool GuidedRoute::Follow(const Vec3& position, const Vec3& heading) {
    if (empty()) return false;
    const Vec2 p = Ground(position);
    const std::size_t first = segment_ > kLookBack ? segment_ - kLookBack : 0;
    // The empty() check above guarantees two points, so size() - 2 cannot wrap. On a long route,
    // segment 20 searches 18 to 32.
    const std::size_t last = std::min(segment_ + kLookAhead, route_.points.size() - 2);
    float best = std::numeric_limits<float>::infinity();
    std::size_t bestSegment = segment_;
    float bestT = fraction_;
    for (std::size_t i = first; i <= last; ++i) {
        const Vec2 a = Ground(route_.points[i]), ab = Ground(route_.points[i + 1]) - a;
        const float len2 = glm::dot(ab, ab);
        // A segment with almost no ground length uses its start point, which avoids dividing by
        // zero.
        const float t = len2 > 1e-8f ? std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
        const float d = glm::length(p - (a + ab * t));
        if (d < best) {
            best = d;
            bestSegment = i;
            bestT = t;
        }
    }
    // Nothing is stored until both tests pass, so a refusal keeps the last good place.
    if (best > kOnRouteMetres) return false;
    const Vec2 way = Ground(route_.points[bestSegment + 1] - route_.points[bestSegment]);
    const Vec2 facing = Ground(heading);
    if (glm::length(way) > 1e-4f && glm::length(facing) > 1e-4f &&
        glm::dot(glm::normalize(way), glm::normalize(facing)) < kTurnedRoundDot)
        return false;
    segment_ = bestSegment;
    fraction_ = bestT;
    place_ = glm::mix(route_.points[segment_], route_.points[segment_ + 1], fraction_);
    return true;
}

float GuidedRoute::AlongAt() const {
    if (empty()) return 0.0f;
    // A quarter of the way along a segment running from 30 to 50 m gives 35.
    return glm::mix(along_[segment_], along_[segment_ + 1], fraction_);
}

float GuidedRoute::remaining() const { return empty() ? route_.length : std::max(0.0f, along_.back() - AlongAt()); }

}  // namespace busline
