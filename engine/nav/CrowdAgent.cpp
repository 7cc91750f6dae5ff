/*
 * Keeps the path state and heading of one crowd agent, and checks AgentParams and turns them into
 * Detour's form. StartPath opens a request with the distances unknown, TrackProgress then measures
 * headway against the best distance so far, and ClearPath drops the destination. TurnTowards
 * steers the yaw separately from the path state.
 */
#include "nav/CrowdAgent.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

namespace busline {

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kArriveEpsilon = 0.05f;  // metres; Detour's end slow-down only approaches the goal
constexpr float kSteerMinSpeed = 0.1f;   // below this the heading is kept
constexpr float kProgressStep = 0.05f;   // metres of remaining distance that count as progress

// Gives the same angle in [-pi, pi). The branch is needed because fmod keeps the sign of its
// input: -3pi/2 becomes -pi/2 after the shift, then 3pi/2, and returns pi/2.
float WrapAngle(float angle) {
    angle = std::fmod(angle + kPi, 2.0f * kPi);
    return (angle < 0.0f ? angle + 2.0f * kPi : angle) - kPi;
}

}  // namespace

float CrowdAgent::ArriveDistance() const { return std::max(params.stoppingDistance, kArriveEpsilon); }

void CrowdAgent::ClearPath() {
    hasDestination = pending = arrived = false;
    pathStatus = NavPathStatus::Invalid;
    remaining = kUnknownDistance;
}

void CrowdAgent::StartPath() {
    pending = true;
    arrived = false;
    remaining = bestRemaining = kUnknownDistance;
    stalledFor = 0.0f;
}

// Gains are measured from the best distance, not the last one, so slow headway adds up: from a
// best of 5.00, 4.97 counts as stalled but 4.94 resets the timer. The first finite distance after
// StartPath beats infinity.
void CrowdAgent::TrackProgress(float dt) {
    if (remaining < bestRemaining - kProgressStep) {
        bestRemaining = remaining;
        stalledFor = 0.0f;
    } else {
        stalledFor += dt;
    }
}

void CrowdAgent::TurnTowards(const Vec2& velocityXZ, float dt) {
    if (glm::length(velocityXZ) <= kSteerMinSpeed) return;
    const float step = glm::radians(params.angularSpeed) * dt;
    // Wrapping the difference picks the shorter way round.
    const float turn = WrapAngle(std::atan2(velocityXZ.x, velocityXZ.y) - yaw);
    yaw = WrapAngle(yaw + std::clamp(turn, -step, step));
}

// The comparisons are phrased so that NaN fails them too.
void CheckAgentParams(const AgentParams& p, float maxRadius) {
    auto require = [](bool ok, const char* what) {
        if (!ok) throw std::invalid_argument(std::string("AgentParams: ") + what);
    };
    require(p.radius > 0.0f && p.radius <= maxRadius, "radius must be positive and within the crowd's maxAgentRadius");
    require(p.height > 0.0f, "height must be positive");
    require(p.maxSpeed >= 0.0f, "maxSpeed must not be negative");
    require(p.maxAcceleration >= 0.0f, "maxAcceleration must not be negative");
    require(p.angularSpeed >= 0.0f, "angularSpeed must not be negative");
    require(p.stoppingDistance >= 0.0f, "stoppingDistance must not be negative");
    require(p.separationWeight >= 0.0f, "separationWeight must not be negative");
}

dtCrowdAgentParams ToDetourParams(const AgentParams& p) {
    dtCrowdAgentParams out{};
    out.radius = p.radius;
    out.height = p.height;
    out.maxAcceleration = p.maxAcceleration;
    out.maxSpeed = p.maxSpeed;
    out.collisionQueryRange = p.radius * 12.0f;
    out.pathOptimizationRange = p.radius * 30.0f;
    out.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
    if (p.avoidance != AvoidanceQuality::None) {
        out.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE;
        // Detour's avoidance types count from 0, so level 1 selects type 0.
        out.obstacleAvoidanceType = static_cast<unsigned char>(static_cast<int>(p.avoidance) - 1);
    }
    if (p.separationWeight > 0.0f) out.updateFlags |= DT_CROWD_SEPARATION;
    out.separationWeight = p.separationWeight;
    return out;
}

}  // namespace busline
