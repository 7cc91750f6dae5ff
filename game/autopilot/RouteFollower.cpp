/*
 * Turns a polyline route into steering and pedal values, working in the horizontal plane. Measure
 * keeps cumulative_ index for index with route_, and the distance and speed calculations rely on
 * that. Drive finds the bus's place on the route, steers towards a point further along, and picks
 * the pedal from the lowest speed limit ahead. Once arrived_ is set, Drive only brakes until
 * SetRoute starts a new route.
 */
#include "autopilot/RouteFollower.h"

#include <algorithm>
#include <cmath>

namespace busline {
namespace {

// Route segments looked through, on from the last place, for the bus.
constexpr std::size_t kSearchWindow = 40;

Vec2 Flat(const Vec3& v) { return {v.x, v.z}; }

// Zero along +z and growing towards +x, the same convention Drive uses for the bus's forward
// vector, so the two can be subtracted.
float Heading(const Vec3& a, const Vec3& b) {
    const Vec2 d = Flat(b) - Flat(a);
    return std::atan2(d.x, d.y);
}

// Signed turn from a to b, wrapped to half a circle either way: from 3.0 to -3.0 gives about 0.28,
// not -6.0.
float AngleBetween(float a, float b) {
    float d = b - a;
    while (d > glm::pi<float>()) d -= glm::two_pi<float>();
    while (d < -glm::pi<float>()) d += glm::two_pi<float>();
    return d;
}

}  // namespace

void RouteFollower::SetRoute(std::vector<Vec3> points) {
    Measure(std::move(points));
    progress_ = 0;
    arrived_ = false;
    remaining_ = cumulative_.empty() ? 0.0f : cumulative_.back();
}

void RouteFollower::Reshape(std::vector<Vec3> points) {
    // progress_ is an index, so it and the arrival state carry over only when the point count is
    // unchanged.
    if (points.size() != route_.size()) return SetRoute(std::move(points));
    Measure(std::move(points));
}

void RouteFollower::Measure(std::vector<Vec3> points) {
    route_ = std::move(points);
    cumulative_.assign(route_.size(), 0.0f);
    for (std::size_t i = 1; i < route_.size(); ++i) {
        cumulative_[i] = cumulative_[i - 1] + glm::length(Flat(route_[i]) - Flat(route_[i - 1]));
    }
}

RoutePlace RouteFollower::Nearest(const Vec3& position) const { return NearestOnRoute(route_, position, progress_, kSearchWindow); }

Vec3 RouteFollower::PointAhead(const RoutePlace& place, float distance) const {
    const float along = cumulative_[place.segment] + place.t * glm::length(Flat(route_[place.segment + 1]) - Flat(route_[place.segment])) + distance;
    // Besides holding the goal at the end, this guarantees that upper_bound finds an entry, so i +
    // 1 stays in range.
    if (along >= cumulative_.back()) return route_.back();
    // With cumulative lengths 0, 5, 11 and along = 8, this finds index 2, so i is 1 and the mix is
    // halfway.
    auto it = std::upper_bound(cumulative_.begin(), cumulative_.end(), along);
    const std::size_t i = static_cast<std::size_t>(it - cumulative_.begin()) - 1;
    const float span = std::max(cumulative_[i + 1] - cumulative_[i], 1e-6f);
    return glm::mix(route_[i], route_[i + 1], (along - cumulative_[i]) / span);
}

float RouteFollower::BendSpeedKmh(float angleRad, float length, float lateralAccel) {
    const float turn = std::abs(angleRad);
    // A nearly straight joint sets no limit, and the division by turn below is avoided.
    if (turn < 1e-3f) return 1e9f;
    const float radius = std::max(length, 0.5f) / turn;
    // From v^2 = a r: 0.5 rad over 10 m is a 20 m radius, and at 1.25 m/s^2 that allows 5 m/s, or
    // 18 km/h.
    return std::sqrt(lateralAccel * radius) * 3.6f;
}

float RouteFollower::TargetSpeedKmh(std::size_t segment, const Vec3& position) const {
    const float here = cumulative_[segment] + glm::length(Flat(position) - Flat(route_[segment]));
    float target = settings_.cruiseKmh;
    const float decel = settings_.comfortableDecel;
    // Stop at the end: v^2 = 2 a d.
    const float toEnd = std::max(0.0f, cumulative_.back() - here - settings_.stopTolerance * 0.5f);
    target = std::min(target, std::sqrt(2.0f * decel * toEnd) * 3.6f);
    // Each bend ahead within braking reach caps the speed now, and so does
    // one the bus is still in: it speeds up once its rear is through.
    std::size_t first = segment + 1;
    while (first > 1 && here - cumulative_[first - 1] < settings_.bodyBehind) --first;
    for (std::size_t i = first; i + 1 < route_.size(); ++i) {
        const float distance = cumulative_[i] - here;
        // Distances only grow with i, so no later bend can be nearer.
        if (distance > 120.0f) break;
        const float turn = AngleBetween(Heading(route_[i - 1], route_[i]), Heading(route_[i], route_[i + 1]));
        // The shorter neighbouring segment gives the tighter radius, hence the lower speed.
        const float len = std::min(cumulative_[i] - cumulative_[i - 1], cumulative_[i + 1] - cumulative_[i]);
        const float bend = BendSpeedKmh(turn, len, settings_.lateralAccel) / 3.6f;
        // The speed from which braking still reaches the bend speed in time: 5 m/s at 12 m with 1
        // m/s^2 allows 7 m/s now. A bend already passed counts as distance 0, so its own speed
        // applies.
        const float allowed = std::sqrt(bend * bend + 2.0f * decel * std::max(0.0f, distance)) * 3.6f;
        target = std::min(target, allowed);
    }
    return target;
}

VehicleControls RouteFollower::Drive(const Vec3& position, const Vec3& forward, float speedKmh) {
    VehicleControls c;
    c.gear = 1;
    if (!hasRoute() || arrived_) {
        c.brake = 1.0f;
        return c;
    }
    const RoutePlace place = Nearest(position);
    const std::size_t segment = place.segment;
    // The next search starts from here.
    progress_ = segment;
    const Vec2 a = Flat(route_[segment]);
    const float here = cumulative_[segment] + glm::length(Flat(position) - a);
    remaining_ = std::max(0.0f, cumulative_.back() - here);
    const float toEnd = glm::length(Flat(route_.back()) - Flat(position));
    // The second test catches a bus that passes beside the last point without coming within
    // tolerance of it.
    if (toEnd < settings_.stopTolerance || (segment + 2 >= route_.size() && remaining_ < settings_.stopTolerance)) {
        arrived_ = true;
        c.brake = 1.0f;
        return c;
    }

    // Pure pursuit: steer along the arc through a point ahead.
    const float lookAhead = settings_.minLookAhead + settings_.lookAheadPerKmh * std::abs(speedKmh);
    const Vec3 goal = PointAhead(place, lookAhead);
    const float heading = std::atan2(forward.x, forward.z);
    const float alpha = AngleBetween(heading, Heading(position, goal));
    const float distance = std::max(glm::length(Flat(goal) - Flat(position)), 1.0f);
    // A 6 m wheelbase with the goal 12 m away at 30 degrees gives atan(0.5), about 27 degrees of
    // wheel angle.
    const float steerAngle = std::atan(2.0f * settings_.wheelbase * std::sin(alpha) / distance);
    c.steer = glm::clamp(steerAngle / glm::radians(settings_.maxSteerDeg), -1.0f, 1.0f);

    const float target = TargetSpeedKmh(segment, position);
    const float error = target - speedKmh;
    // One pedal at a time, in proportion to the error: 5 km/h too slow is half throttle, 6 km/h
    // too fast half brake.
    if (error > 0.0f) {
        c.throttle = glm::clamp(error / 10.0f, 0.0f, 1.0f);
    } else {
        c.brake = glm::clamp(-error / 12.0f, 0.0f, 1.0f);
    }
    return c;
}

}  // namespace busline
