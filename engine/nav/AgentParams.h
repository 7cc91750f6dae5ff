#pragma once
// How one walking agent moves. Mirrors the fields a navigation-agent component
// shows in the editor; distances in metres, speeds in metres per second.
#include <cstdint>

namespace busline {

// How hard an agent works to avoid the others: more samples cost more time.
enum class AvoidanceQuality : uint8_t { None, Low, Medium, Good, High };

struct AgentParams {
    float radius = 0.35f;
    float height = 1.8f;
    float maxSpeed = 3.5f;
    float maxAcceleration = 8.0f;
    float angularSpeed = 360.0f;    // degrees per second the steering yaw may turn
    float stoppingDistance = 0.0f;  // arrive this far short of the destination
    bool autoBraking = true;        // slow down in time to stop there rather than overshoot
    AvoidanceQuality avoidance = AvoidanceQuality::High;
    float separationWeight = 2.0f;  // 0 turns separation off
};

}  // namespace busline
