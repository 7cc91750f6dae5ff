#pragma once
// Agents walking a navmesh together, avoiding each other. One Crowd per navmesh;
// the navmesh must outlive it.
//
// Agents stay known while disabled or off the mesh (they then keep their last
// position and do not move); only enabled agents on the mesh take part in the
// simulation. Update is deterministic: the same calls give the same positions.
// It runs queries on the navmesh, so keep both on one thread.
#include <cstdint>
#include <memory>

#include "core/Math.h"
#include "nav/AgentParams.h"
#include "nav/NavMesh.h"

namespace busline {

struct AgentId {
    uint32_t index = UINT32_MAX;
    uint32_t generation = 0;

    bool IsValid() const { return index != UINT32_MAX; }
    friend bool operator==(const AgentId&, const AgentId&) = default;
};

struct CrowdSettings {
    int maxAgents = 128;
    float maxAgentRadius = 1.0f;     // no agent may be wider
    float maxDeltaTime = 0.1f;       // longer frames are cut to this, so a stall never scatters agents
    float retargetDistance = 0.25f;  // a destination moved less than this keeps the current path
    // Beyond its stopping distance, how near its destination an agent blocked by
    // others (arrived agents ahead, or no headway for a second) counts as arrived.
    float crowdedArrivalRange = 2.0f;
    Vec3 placementExtents = NavMesh::kDefaultExtents;  // search box for putting points on the mesh
};

class Crowd {
public:
    // Throws std::invalid_argument for bad settings, NavMeshError if Detour fails.
    explicit Crowd(const NavMesh& navMesh, const CrowdSettings& settings = {});
    Crowd(Crowd&&) noexcept;
    Crowd& operator=(Crowd&&) noexcept;
    ~Crowd();

    // The agent is placed on the nearest mesh point; if there is none it waits off
    // the mesh until warped onto it. Throws std::length_error when the crowd is full
    // and std::invalid_argument for bad params.
    AgentId AddAgent(const Vec3& position, const AgentParams& params = {});
    void RemoveAgent(AgentId id);
    bool Contains(AgentId id) const;
    int AgentCount() const;

    // False when the target is not near the mesh or the agent is not on it. Cheap
    // to call every frame: a target that barely moved keeps the current path.
    bool SetDestination(AgentId id, const Vec3& target);
    void ResetPath(AgentId id);
    // A stopped agent brakes and keeps its destination until resumed.
    void SetStopped(AgentId id, bool stopped);
    // Teleports onto the mesh and drops the path; false (and no move) when the
    // position is not near the mesh.
    bool Warp(AgentId id, const Vec3& position);
    // A disabled agent leaves the simulation, keeps its position and drops its path.
    void SetEnabled(AgentId id, bool enabled);
    void SetParams(AgentId id, const AgentParams& params);
    void SetSpeed(AgentId id, float maxSpeed);

    void Update(float dt);

    // Every accessor below throws std::invalid_argument for an unknown id.
    const AgentParams& Params(AgentId id) const;
    Vec3 Position(AgentId id) const;
    Vec3 Velocity(AgentId id) const;
    Vec3 DesiredVelocity(AgentId id) const;
    Vec3 Destination(AgentId id) const;
    bool IsEnabled(AgentId id) const;
    bool IsOnNavMesh(AgentId id) const;
    bool IsStopped(AgentId id) const;
    bool HasPath(AgentId id) const;
    bool PathPending(AgentId id) const;
    NavPathStatus PathStatus(AgentId id) const;
    // Along the path corners; infinity while no path is known.
    float RemainingDistance(AgentId id) const;
    float StoppingDistance(AgentId id) const;
    // Within its stopping distance of the destination, or settled against agents
    // that already arrived there; an arrived agent holds still.
    bool HasArrived(AgentId id) const;
    // Heading about +Y, 0 facing +Z, turning towards the velocity at angularSpeed.
    float Yaw(AgentId id) const;
    Quat Rotation(AgentId id) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace busline
