#pragma once
// What Crowd keeps for each agent, and how AgentParams map onto Detour's.
// Internal to the nav library.
#include <DetourCrowd.h>

#include <cstdint>
#include <limits>

#include "core/Math.h"
#include "nav/AgentParams.h"
#include "nav/NavMesh.h"

namespace busline {

inline constexpr float kUnknownDistance = std::numeric_limits<float>::infinity();

struct CrowdAgent {
    AgentParams params;
    uint32_t generation = 0;
    bool alive = false;
    bool enabled = true;
    bool stopped = false;
    bool hasDestination = false;
    bool pending = false;
    bool arrived = false;
    int crowdIndex = -1;  // slot in the dtCrowd, -1 while disabled or off the mesh
    Vec3 position{};
    Vec3 requested{};    // the target as the game asked for it
    Vec3 destination{};  // the same, on the mesh
    Vec3 arrivedAt{};
    dtPolyRef targetRef = 0;
    float target[3] = {0.0f, 0.0f, 0.0f};  // destination in Detour space
    NavPathStatus pathStatus = NavPathStatus::Invalid;
    float remaining = kUnknownDistance;
    float bestRemaining = kUnknownDistance;
    float stalledFor = 0.0f;  // seconds without getting closer
    float yaw = 0.0f;

    bool InCrowd() const { return crowdIndex >= 0; }
    bool Moving() const { return InCrowd() && hasDestination && !stopped && !arrived; }
    bool ReadyToArrive() const { return Moving() && !pending && pathStatus != NavPathStatus::Invalid; }
    float ArriveDistance() const;

    void ClearPath();
    void StartPath();
    void TrackProgress(float dt);
    void TurnTowards(const Vec2& velocityXZ, float dt);
};

// Throws std::invalid_argument naming the bad field.
void CheckAgentParams(const AgentParams& params, float maxRadius);
dtCrowdAgentParams ToDetourParams(const AgentParams& params);

}  // namespace busline
