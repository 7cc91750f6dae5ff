#pragma once
#include <cstddef>
#include <vector>

#include "core/Math.h"
#include "roads/LaneGraph.h"

namespace busline {

// The lane route the guide shows and how far along it the bus is. Followed
// frame by frame by looking round the bus's last place on it, so the guide
// plans again only when the bus has left it: too far to the side, or facing
// back along it.
class GuidedRoute {
public:
    // Overtaking in the next lane, or across in the far oncoming one, stays on the route.
    static constexpr float kOnRouteMetres = 12.0f;
    // Facing more than about 100 degrees away from the route's way: turned round.
    static constexpr float kTurnedRoundDot = -0.17f;
    // How many segments ahead (and back) of the last place a frame looks.
    static constexpr std::size_t kLookAhead = 12;
    static constexpr std::size_t kLookBack = 2;

    // The lanes running the bus's way this close to it are where its route
    // may start: in the oncoming lane of a four-lane road it still belongs to
    // its own side. Of those the shortest route is taken: the lanes of a road
    // do not join, and the inner one's route would go round the block.
    static constexpr float kOwnLaneReach = 12.0f;
    static constexpr std::size_t kMostStarts = 6;  // nearest first; a junction has many

    // Plans from the lane the bus belongs to, to the lane point nearest `to`,
    // and places the bus on the new route. Empty when `to` cannot be reached.
    void Plan(const LaneGraph& lanes, const Vec3& from, const Vec3& heading, const Vec3& to);
    void Set(LaneRoute route);
    void Clear() { *this = GuidedRoute{}; }
    bool empty() const { return route_.points.size() < 2; }

    // Moves the bus's place along the route. False, with the place kept, when
    // the bus has left the route.
    bool Follow(const Vec3& position, const Vec3& heading);

    const std::vector<Vec3>& points() const { return route_.points; }
    float length() const { return route_.length; }
    // The segment the bus is on, and its place on the ground beside it.
    std::size_t segment() const { return segment_; }
    Vec3 place() const { return place_; }
    // Metres from the bus's place to the route's end.
    float remaining() const;
    // Metres the bus has gone along the route since it was planned.
    float travelled() const { return AlongAt(); }

private:
    float AlongAt() const;

    LaneRoute route_;
    std::vector<float> along_;  // metres from the start to each point
    std::size_t segment_ = 0;
    float fraction_ = 0.0f;     // of the current segment
    Vec3 place_{0.0f};
};

}  // namespace busline
