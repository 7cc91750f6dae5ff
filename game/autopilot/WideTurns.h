#pragma once
#include <cstddef>
#include <vector>

#include "core/Math.h"

namespace busline {

class RoadLayout;

// Where a route turns tightly round the end of a kerb, a long bus following
// it cuts the corner with its rear and rides the kerb of the street it turns
// into. A careful driver turns a little later and wider there, swinging the
// front out into the other lane while that is clear. This finds such turns on
// a route and gives the route with any of them swung wide. Pure.
class WideTurns {
public:
    struct Settings {
        float tightTurnDeg = 60.0f;  // turned at least this much...
        float turnLength = 25.0f;    // ...within this many metres
        float kerbReach = 3.0f;      // metres from the turn's end a kerb's end on its inside is close
        float widen = 1.5f;          // metres out at the turn's end
        float rampIn = 8.0f;         // metres of the turn over which it swings out
        float rampOut = 12.0f;       // metres after the turn to ease back into the lane
        float spacing = 2.0f;        // metres between points where it eases back
    };

    struct Turn {
        std::size_t first = 0;  // the first and last route points moved out
        std::size_t last = 0;
        float firstAlong = 0.0f;  // metres along the route to the first
        bool wide = false;
    };

    WideTurns() = default;
    WideTurns(std::vector<Vec3> kerbEnds, Settings settings) : kerbEnds_(std::move(kerbEnds)), settings_(settings) {}

    // Where the kerbs of the city's roads stop, at junctions and driveways.
    static std::vector<Vec3> KerbEndsOf(const RoadLayout& layout);

    // Finds the turns on `route`, all plain. The route may gain points where
    // it eases back; `route()` is what to follow.
    void Plan(std::vector<Vec3> route);
    const std::vector<Turn>& turns() const { return turns_; }
    // The route with the turns chosen wide swung out.
    const std::vector<Vec3>& route() const { return route_; }
    const std::vector<Vec3>& plain() const { return plain_; }
    // Metres along the plain route to `position`, seen from its segment `segment`.
    float AlongAt(std::size_t segment, const Vec3& position) const;
    // Swings turn `index` wide or back; true when the route changed.
    bool Choose(std::size_t index, bool wide);
    float widen() const { return settings_.widen; }

private:
    bool KerbInside(const Vec3& at, const Vec3& outward) const;
    void Build();

    std::vector<Vec3> kerbEnds_;
    Settings settings_;
    std::vector<Vec3> plain_;
    std::vector<Vec3> route_;
    std::vector<float> along_;
    std::vector<Vec3> outward_;   // per point: the way out of its turn, zero elsewhere
    std::vector<float> share_;    // per point: how far out, 0 to 1
    std::vector<int> turnOf_;     // per point: which turn moves it, -1 none
    std::vector<Turn> turns_;
};

}  // namespace busline
