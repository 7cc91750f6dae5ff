/*
 * Charges XP when the bus's front passes a stop line at red. Each physics step joins the last
 * front position to the new one, and Crossed tests that short path against every approach's stop
 * line. Start must have found the TrafficLights, or no step is tracked.
 */
#include "gameplay/RedLightWatch.h"

#include <cmath>
#include <string>

#include "core/Engine.h"
#include "core/GameObject.h"
#include "core/Transform.h"
#include "core/World.h"
#include "gameplay/GameplayController.h"
#include "gameplay/InfoDisplay.h"
#include "gameplay/TrafficLights.h"
#include "roads/JunctionRules.h"
#include "vehicle/CarController.h"

namespace busline {
namespace {

float Cross2(const Vec3& a, const Vec3& b) { return a.x * b.z - a.z * b.x; }

// Segments pq and ab cross on the ground.
bool Crosses(const Vec3& p, const Vec3& q, const Vec3& a, const Vec3& b) {
    const Vec3 r = q - p, s = b - a, ap = a - p;
    const float denom = Cross2(r, s);
    // Parallel segments have no single crossing point, and a bus standing still gives a
    // zero-length path, so both stop here before the division.
    if (std::abs(denom) < 1e-9f) return false;
    // t is the share of the way along pq and u along ab. A path from (0,0) to (0,2) meets a line
    // from (-3,1) to (3,1) at t = 0.5 and u = 0.5.
    const float t = Cross2(ap, s) / denom, u = Cross2(ap, r) / denom;
    return t >= 0.0f && t <= 1.0f && u >= 0.0f && u <= 1.0f;
}

}  // namespace

void RedLightWatch::Start() {
    if (!gpController) gpController = world().FindObjectOfType<GameplayController>();
    if (!info) info = world().FindObjectOfType<InfoDisplay>();
    lights_ = world().FindObjectOfType<TrafficLights>();
}

void RedLightWatch::FixedUpdate() {
    CarController* bus = gpController ? gpController->currentCar() : nullptr;
    if (!bus || !lights_ || !lights_->rules() || !bus->gameObject().activeInHierarchy()) {
        // Forgets the last front, so the first step after a gap only records a position and cannot
        // join two unrelated places into a crossing.
        tracking_ = false;
        return;
    }
    const Transform& t = bus->transform();
    const Vec3 front = t.position() + t.forward() * busHalfLength;
    if (tracking_ && glm::distance(front, lastFront_) < kTeleportMetres) Crossed(lastFront_, front);
    lastFront_ = front;
    tracking_ = true;
}

void RedLightWatch::Crossed(const Vec3& from, const Vec3& to) {
    const Vec3 motion = to - from;
    const auto& approaches = lights_->rules()->approaches();
    for (std::size_t a = 0; a < approaches.size(); ++a) {
        const SignalApproach& approach = approaches[a];
        if (glm::dot(motion, approach.travel) <= 0.0f || !Crosses(from, to, approach.stopLeft, approach.stopRight)) continue;
        const double now = world().engine().clock().fixedTime();
        if (lights_->AspectOf(static_cast<int>(a), now) != SignalAspect::Red) continue;
        // Only the last charged line is remembered, and a skipped crossing does not restart the
        // wait: charged at 100 s, the same line is free at 105 s and charged again at 110 s.
        if (static_cast<int>(a) == lastApproach_ && now - lastChargedAt_ < kRearmSeconds) continue;
        lastApproach_ = static_cast<int>(a);
        lastChargedAt_ = now;
        ++run_;
        if (info) info->Minus_Xp(RedLightXp);
        world().engine().log().Info("traffic: the bus ran a red light, -" + std::to_string(RedLightXp) + " XP");
    }
}

void RedLightWatch::Describe(TypeBuilder<RedLightWatch>& t) {
    t.Field("gpController", &RedLightWatch::gpController)
        .Field("info", &RedLightWatch::info)
        .Field("RedLightXp", &RedLightWatch::RedLightXp)
        .Field("busHalfLength", &RedLightWatch::busHalfLength);
}

}  // namespace busline
