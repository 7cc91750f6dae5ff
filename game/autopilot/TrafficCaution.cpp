#include "autopilot/TrafficCaution.h"

#include <algorithm>
#include <cmath>

#include "core/GameObject.h"
#include "core/Transform.h"
#include "core/World.h"
#include "gameplay/TrafficLights.h"
#include "gameplay/TrafficSystem.h"
#include "roads/JunctionRules.h"

namespace busline {
namespace {

constexpr float kStandingKmh = 1.0f;

float Cross2(const Vec3& a, const Vec3& b) { return a.x * b.z - a.z * b.x; }

// Where the ray from `origin` along unit `dir` crosses segment ab: its
// distance, or -1.
float RayHitsSegment(const Vec3& origin, const Vec3& dir, const Vec3& a, const Vec3& b) {
    const Vec3 ab{b.x - a.x, 0.0f, b.z - a.z}, ao{a.x - origin.x, 0.0f, a.z - origin.z};
    const float denom = Cross2(dir, ab);
    if (std::abs(denom) < 1e-6f) return -1.0f;
    const float t = Cross2(ao, ab) / denom, u = Cross2(ao, dir) / denom;
    return t >= 0.0f && u >= 0.0f && u <= 1.0f ? t : -1.0f;
}

}  // namespace

void TrafficCaution::Find(World& world) {
    if (looked_) return;
    looked_ = true;
    traffic_ = world.FindObjectOfType<TrafficSystem>();
    lights_ = world.FindObjectOfType<TrafficLights>();
}

float TrafficCaution::RedLineAhead(const Vec3& front, const Vec3& forward, float speed, double time) const {
    if (!lights_ || !lights_->rules()) return -1.0f;
    float nearest = -1.0f;
    const auto& approaches = lights_->rules()->approaches();
    for (std::size_t a = 0; a < approaches.size(); ++a) {
        const SignalApproach& approach = approaches[a];
        if (glm::dot(forward, approach.travel) < 0.7f) continue;
        const float d = RayHitsSegment(front, forward, approach.stopLeft, approach.stopRight);
        if (d < 0.0f || d > settings_.lookAhead || (nearest >= 0.0f && d > nearest)) continue;
        const SignalAspect aspect = lights_->AspectOf(static_cast<int>(a), time);
        const bool stop = aspect == SignalAspect::Red ||
                          (aspect == SignalAspect::Amber && d > speed * speed / (2.0f * settings_.decel * 1.25f));
        if (stop) nearest = d;
    }
    return nearest;
}

VehicleControls TrafficCaution::Apply(const VehicleControls& wanted, const Transform& bus, float speedKmh, double time) {
    if (!traffic_ && !lights_) return wanted;
    const Vec3 forward = glm::normalize(Vec3(bus.forward().x, 0.0f, bus.forward().z));
    const Vec3 front = bus.position() + forward * settings_.halfLength;
    const float speed = std::max(0.0f, speedKmh / 3.6f);
    float room = 1e9f, leaderSpeed = 0.0f;
    Wait reason = Wait::None;
    if (traffic_) {
        const TrafficSystem::Sighting car = traffic_->CarAhead(front, forward, settings_.halfWidth, settings_.lookAhead);
        if (car.distance < settings_.lookAhead) {
            room = car.distance - settings_.carGap;
            leaderSpeed = car.speed;
            reason = Wait::Car;
        }
    }
    const float line = RedLineAhead(front, forward, speed, time);
    if (line >= 0.0f && line - settings_.lineGap < room) {
        room = line - settings_.lineGap;
        leaderSpeed = 0.0f;
        reason = Wait::RedLight;
    }
    VehicleControls out = wanted;
    Wait now = Wait::None;
    if (reason != Wait::None) {
        const float allowed = std::sqrt(leaderSpeed * leaderSpeed + 2.0f * settings_.decel * std::max(0.0f, room));
        if (room <= 0.3f) {
            out.throttle = 0.0f;
            out.brake = 1.0f;
        } else if (speed > allowed) {
            out.throttle = 0.0f;
            out.brake = std::max(out.brake, std::clamp(0.3f + (speed - allowed) / 3.0f, 0.0f, 1.0f));
        } else if (speed > allowed - 3.0f) {
            // Easing off as it closes in, so it never has to brake hard.
            out.throttle = std::min(out.throttle, std::clamp((allowed - 1.0f - speed) / 2.0f, 0.0f, 1.0f));
        }
        if (speedKmh < kStandingKmh && out.throttle == 0.0f) now = reason;
    }
    if (now != waiting_ && now != Wait::None) (now == Wait::RedLight ? redLightWaits_ : carWaits_)++;
    waiting_ = now;
    return out;
}

}  // namespace busline
