#pragma once
#include <vector>

#include "autopilot/RoutePlace.h"
#include "core/Math.h"
#include "physics/Vehicle.h"

namespace busline {

// Drives like a careful bus driver along a polyline on the ground: looks ahead
// along the route to steer, slows for the bends ahead in time, and stops at
// the end of the route. Pure: the same route and states give the same pedals.
class RouteFollower {
public:
    struct Settings {
        float cruiseKmh = 40.0f;
        float minLookAhead = 4.5f;      // metres
        float lookAheadPerKmh = 0.25f;  // metres of look-ahead per km/h
        float lateralAccel = 1.6f;      // m/s^2 a careful driver allows in a bend
        float comfortableDecel = 1.8f;  // m/s^2 planned braking
        float wheelbase = 5.9f;         // metres, for the steering geometry
        float maxSteerDeg = 40.0f;      // the vehicle's lock at standstill
        float bodyBehind = 6.0f;        // metres of the bus behind its middle, kept to a bend's speed until through
        float stopTolerance = 1.0f;     // metres from the end counts as there
    };

    RouteFollower() = default;
    explicit RouteFollower(Settings settings) : settings_(settings) {}

    void SetRoute(std::vector<Vec3> points);
    // The same route moved aside in places (as many points, in the same
    // order): it keeps its place on it.
    void Reshape(std::vector<Vec3> points);
    const std::vector<Vec3>& route() const { return route_; }
    bool hasRoute() const { return route_.size() >= 2; }

    // Controls for one step, from the vehicle's ground pose and signed speed.
    VehicleControls Drive(const Vec3& position, const Vec3& forward, float speedKmh);
    // Metres left along the route from the nearest point to the end.
    float remaining() const { return remaining_; }
    bool arrived() const { return arrived_; }
    // The route segment the bus was last found on.
    std::size_t segment() const { return progress_; }

    // Safe speed (km/h) for a bend whose turn over `length` metres is `angleRad`.
    static float BendSpeedKmh(float angleRad, float length, float lateralAccel);

private:
    void Measure(std::vector<Vec3> points);
    RoutePlace Nearest(const Vec3& position) const;
    Vec3 PointAhead(const RoutePlace& place, float distance) const;
    float TargetSpeedKmh(std::size_t segment, const Vec3& position) const;

    Settings settings_;
    std::vector<Vec3> route_;
    std::vector<float> cumulative_;  // distance along the route at each point
    std::size_t progress_ = 0;       // never looks back past this segment
    float remaining_ = 0.0f;
    bool arrived_ = false;
};

}  // namespace busline
