/*
 * Moves walking agents over a navmesh by wrapping a Detour crowd and adding its own braking,
 * arrival and settling rules. Callers hold an AgentId that names a slot and its generation; the
 * slot's CrowdAgent keeps the lasting state, while Detour holds the steering state under a
 * separate index. Each Update sets speed limits, steps Detour, copies the results back, then
 * decides who has arrived. An agent can exist without being in the Detour crowd, for example while
 * disabled, so the code checks InCrowd before it uses the Detour index.
 */
#include "nav/Crowd.h"

#include <DetourCrowd.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "nav/CrowdAgent.h"
#include "nav/NavMeshNative.h"

namespace busline {

namespace {

constexpr float kTouchMargin = 0.1f;       // metres of slack when agents count as touching
constexpr float kStallTime = 1.0f;         // seconds without progress before a crowded agent gives up
constexpr float kBrakeShare = 0.5f;        // of maxAcceleration, leaving room for avoidance
constexpr float kMinApproachSpeed = 0.2f;  // so braking never stalls short of the goal
constexpr int kMaxStraightCorners = 256;

// Memory from dtAllocCrowd must go back through dtFreeCrowd, not delete.
struct DetourCrowdDeleter {
    void operator()(dtCrowd* crowd) const { dtFreeCrowd(crowd); }
};

float Distance(const float* a, const float* b) {
    return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]));
}

float Distance2D(const Vec3& a, const Vec3& b) { return glm::distance(Vec2(a.x, a.z), Vec2(b.x, b.z)); }

// These three states cover the time between asking for a path and having one.
bool IsPending(const dtCrowdAgent& ag) {
    return ag.targetState == DT_CROWDAGENT_TARGET_REQUESTING ||
           ag.targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
           ag.targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

}  // namespace

// The slots in agents are never erased, so an index stays valid for the life of the crowd, and
// freeSlots lists those ready for reuse. The mesh is held by reference and must outlive this
// object.
struct Crowd::Impl {
    const NavMesh::Impl& mesh;
    CrowdSettings settings;
    std::unique_ptr<dtCrowd, DetourCrowdDeleter> crowd;
    std::vector<CrowdAgent> agents;
    std::vector<uint32_t> freeSlots;
    int liveCount = 0;
    // Scratch space for Remaining, three floats per corner, kept to avoid allocating on each
    // query.
    std::vector<float> cornerBuffer = std::vector<float>(kMaxStraightCorners * 3);

    Impl(const NavMesh::Impl& navMesh, const CrowdSettings& crowdSettings)
        : mesh(navMesh), settings(crowdSettings), crowd(dtAllocCrowd()) {
        // The negated comparisons also reject NaN, which a plain <= 0 test would let through.
        if (settings.maxAgents <= 0 || !(settings.maxAgentRadius > 0.0f) || !(settings.maxDeltaTime > 0.0f) ||
            settings.retargetDistance < 0.0f || settings.crowdedArrivalRange < 0.0f) {
            throw std::invalid_argument(
                "CrowdSettings: maxAgents, maxAgentRadius and maxDeltaTime must be positive, distances not negative");
        }
        if (!crowd || !crowd->init(settings.maxAgents, settings.maxAgentRadius, mesh.mesh.get())) {
            throw NavMeshError("Crowd: Detour could not set up a crowd of " + std::to_string(settings.maxAgents));
        }
        // Paths that use filter 0 cross only polygons carrying the walkable flag.
        crowd->getEditableFilter(0)->setIncludeFlags(kWalkablePolyFlag);
        SetUpAvoidance();
    }

    // One Detour avoidance preset per AvoidanceQuality above None.
    void SetUpAvoidance() {
        struct Level {
            unsigned char divisions, rings, depth;
        };
        // Rows run from the cheapest sampling pattern to the densest. Fields not set in the loop
        // keep the values of Detour's preset 0, copied before that preset is overwritten.
        constexpr Level kLevels[] = {{5, 2, 1}, {5, 2, 2}, {7, 2, 3}, {7, 3, 3}};
        dtObstacleAvoidanceParams params = *crowd->getObstacleAvoidanceParams(0);
        for (int i = 0; i < 4; ++i) {
            params.velBias = 0.5f;
            params.adaptiveDivs = kLevels[i].divisions;
            params.adaptiveRings = kLevels[i].rings;
            params.adaptiveDepth = kLevels[i].depth;
            crowd->setObstacleAvoidanceParams(i, &params);
        }
    }

    CrowdAgent& Get(AgentId id) { return const_cast<CrowdAgent&>(static_cast<const Impl*>(this)->Get(id)); }
    const CrowdAgent& Get(AgentId id) const {
        // The generation test rejects an old id whose slot has since been given to another agent.
        if (id.index >= agents.size() || !agents[id.index].alive || agents[id.index].generation != id.generation) {
            throw std::invalid_argument("Crowd: agent " + std::to_string(id.index) + "/" +
                                        std::to_string(id.generation) + " does not exist");
        }
        return agents[id.index];
    }

    const dtCrowdAgent* Native(const CrowdAgent& a) const {
        return a.InCrowd() ? crowd->getAgent(a.crowdIndex) : nullptr;
    }

    // Puts an agent into the Detour crowd at the nearest navmesh point within placementExtents.
    // Returns false and changes nothing when no polygon is that close. The stored position becomes
    // the snapped point, which may differ from the one asked for.
    bool Join(CrowdAgent& a, const Vec3& ground) {
        float nearest[3];
        if (!mesh.FindPoly(ground, settings.placementExtents, nearest)) return false;
        const dtCrowdAgentParams params = ToDetourParams(a.params);
        a.crowdIndex = crowd->addAgent(nearest, &params);
        if (a.crowdIndex < 0) throw std::length_error("Crowd: Detour has no free agent slot");
        a.position = mesh.ToGround(nearest);
        return true;
    }

    // Harmless to call on an agent that is already out of the crowd.
    void Leave(CrowdAgent& a) {
        if (a.InCrowd()) crowd->removeAgent(a.crowdIndex);
        a.crowdIndex = -1;
    }

    // Sends the stored target to Detour, so it serves new goals as well as resumed ones. The agent
    // must be in the crowd, as its index is passed on unchecked.
    void RequestTarget(CrowdAgent& a) {
        crowd->requestMoveTarget(a.crowdIndex, a.targetRef, a.target);
        a.StartPath();
    }

    // Brake to a stand. Some Detour builds keep steering an agent with no target by
    // its last desired velocity, and avoidance samples up to desiredSpeed: clear both.
    void Halt(CrowdAgent& a) {
        if (!a.InCrowd()) return;
        crowd->resetMoveTarget(a.crowdIndex);
        dtCrowdAgent* ag = crowd->getEditableAgent(a.crowdIndex);
        ag->dvel[0] = ag->dvel[1] = ag->dvel[2] = 0.0f;
        ag->desiredSpeed = 0.0f;
    }

    // Length of the corridor from the agent to its end. The crowd's own corners
    // usually reach the end; only long paths need a fresh straight-path query.
    float Remaining(const dtCrowdAgent& ag) {
        const float* target = ag.corridor.getTarget();
        if (ag.ncorners == 0) return Distance(ag.npos, target);
        const float* corners = ag.cornerVerts;
        int count = ag.ncorners;
        // Detour keeps only the next few corners. Without the end flag they stop short of the
        // goal, and summing them would make a long path look nearly finished.
        if (!(ag.cornerFlags[count - 1] & DT_STRAIGHTPATH_END)) {
            mesh.query->findStraightPath(ag.npos, target, ag.corridor.getPath(), ag.corridor.getPathCount(),
                                         cornerBuffer.data(), nullptr, nullptr, &count, kMaxStraightCorners);
            corners = cornerBuffer.data();
        }
        float length = 0.0f;
        const float* from = ag.npos;
        // Adds up the legs: 3 m to the first corner and 4 m on to the end gives 7 m.
        for (int i = 0; i < count; ++i) {
            length += Distance(from, &corners[i * 3]);
            from = &corners[i * 3];
        }
        return length;
    }

    // Horizontal distance to the path end when it is among the steering corners.
    static float LastLegLength(const dtCrowdAgent& ag) {
        if (ag.ncorners == 0 || !(ag.cornerFlags[ag.ncorners - 1] & DT_STRAIGHTPATH_END)) return kUnknownDistance;
        const float* end = &ag.cornerVerts[(ag.ncorners - 1) * 3];
        return std::hypot(end[0] - ag.npos[0], end[2] - ag.npos[2]);
    }

    // Caps the speed Detour steers at so the agent can still stop where it should.
    // Detour's own end slow-down starts too late for a walking agent at full speed.
    void Brake(CrowdAgent& a, float dt) {
        dtCrowdAgent* ag = crowd->getEditableAgent(a.crowdIndex);
        float speed = a.params.maxSpeed;
        if (a.params.autoBraking && a.ReadyToArrive()) {
            // The distance covered during this step is taken off in advance, because the new speed
            // only takes effect while the agent is already moving on.
            const float travel = glm::length(Vec3(ag->vel[0], ag->vel[1], ag->vel[2])) * dt;
            const float room = a.remaining - a.ArriveDistance() - travel;
            // This is the speed from which a steady deceleration stops within the room left. With
            // maxAcceleration 8 the share is 4, so 1 m of room allows about 2.83 m/s, and a 3.5
            // m/s agent starts slowing at about 1.53 m.
            const float brake = std::sqrt(2.0f * kBrakeShare * a.params.maxAcceleration * std::max(room, 0.0f));
            // Detour scales the speed down by distance/(2 radius) on the last leg; undo
            // that so this profile is the one followed.
            const float slowDown = std::clamp(LastLegLength(*ag) / (2.0f * a.params.radius), 1e-3f, 1.0f);
            speed = std::min(speed, std::max(brake, kMinApproachSpeed) / slowDown);
        }
        ag->params.maxSpeed = speed;
    }

    // Copies one agent's state out of Detour after a step. The agent must be in the crowd, since
    // Native returns null otherwise.
    void ReadBack(CrowdAgent& a, float dt) {
        const dtCrowdAgent& ag = *Native(a);
        a.position = mesh.ToGround(ag.npos);
        // An arrived agent has had its Detour target reset, so the distance is taken straight to
        // the destination instead of along a corridor.
        if (a.arrived) a.remaining = glm::distance(a.position, a.destination);
        if (a.Moving()) {
            a.pending = IsPending(ag);
            if (ag.targetState == DT_CROWDAGENT_TARGET_VALID) {
                a.pathStatus =
                    ag.corridor.getLastPoly() == a.targetRef ? NavPathStatus::Complete : NavPathStatus::Partial;
                a.remaining = Remaining(ag);
                a.TrackProgress(dt);
            } else if (ag.targetState == DT_CROWDAGENT_TARGET_FAILED || ag.targetState == DT_CROWDAGENT_TARGET_NONE) {
                a.pathStatus = NavPathStatus::Invalid;
                a.remaining = kUnknownDistance;
            }
        }
        a.TurnTowards(Vec2(ag.vel[0], ag.vel[2]), dt);
    }

    // Many agents sent to one spot cannot all reach it. Near its goal, an agent
    // that bumps into an arrived agent standing closer to that goal, or that has
    // made no headway for a while, has arrived as well rather than pushing on.
    bool BlockedNearGoal(const CrowdAgent& a) const {
        if (a.remaining > a.params.stoppingDistance + settings.crowdedArrivalRange) return false;
        if (a.stalledFor >= kStallTime) return true;
        const float ownGap = Distance2D(a.position, a.destination);
        for (const CrowdAgent& other : agents) {
            if (&other == &a || !other.alive || !other.arrived || !other.InCrowd()) continue;
            // Only a neighbour strictly closer to this agent's own goal can block it, so an
            // arrived agent standing behind it or equally far away does not stop it early.
            if (Distance2D(other.position, a.destination) >= ownGap) continue;
            // Two agents of radius 0.35 count as touching up to 0.8 m between centres.
            const float reach = a.params.radius + other.params.radius + kTouchMargin;
            if (Distance2D(a.position, other.position) <= reach) return true;
        }
        return false;
    }

    // Records the resting place, which UpdateArrivals later compares with the position to notice a
    // push.
    void Arrive(CrowdAgent& a) {
        a.arrived = true;
        a.arrivedAt = a.position;
        Halt(a);
    }

    void UpdateArrivals() {
        // True arrivals are settled in a pass of their own, so the crowding test below sees all of
        // them whatever the slot order.
        for (CrowdAgent& a : agents) {
            if (a.ReadyToArrive() && a.remaining <= a.ArriveDistance()) Arrive(a);
        }
        // An agent settled here can at once block those in later slots, while earlier slots notice
        // it on the next update.
        for (CrowdAgent& a : agents) {
            if (a.ReadyToArrive() && BlockedNearGoal(a)) Arrive(a);
        }
        // Pushed well away from where it stopped: walk back.
        for (CrowdAgent& a : agents) {
            // For a radius of 0.35 the agent must be moved more than 0.7 m, so small nudges do not
            // set it walking again. Agents told to stop stay where they were pushed.
            if (a.alive && a.arrived && !a.stopped && a.InCrowd() &&
                Distance2D(a.position, a.arrivedAt) > 2.0f * a.params.radius) {
                RequestTarget(a);
            }
        }
    }

    void Update(float dt) {
        // Time beyond maxDeltaTime is dropped, not caught up later, so agents slow down during
        // long frames. A zero, negative or NaN step does nothing.
        dt = std::min(dt, settings.maxDeltaTime);
        if (!(dt > 0.0f)) return;
        for (CrowdAgent& a : agents) {
            if (a.Moving()) Brake(a, dt);
        }
        crowd->update(dt, nullptr);
        // All positions are refreshed before arrivals are judged, since that test compares agents
        // with each other.
        for (CrowdAgent& a : agents) {
            if (a.alive && a.InCrowd()) ReadBack(a, dt);
        }
        UpdateArrivals();
    }
};

Crowd::Crowd(const NavMesh& navMesh, const CrowdSettings& settings)
    : impl_(std::make_unique<Impl>(*navMesh.impl_, settings)) {}
// Defaulted here, where Impl is a complete type, because replacing or destroying impl_ has to
// delete it.
Crowd::Crowd(Crowd&&) noexcept = default;
Crowd& Crowd::operator=(Crowd&&) noexcept = default;
Crowd::~Crowd() = default;

// Checks the parameters and the limit before taking a slot, so a refused call leaves the crowd as
// it was. Join's result is not passed on: the caller gets an id even when no navmesh polygon lies
// near the position.
AgentId Crowd::AddAgent(const Vec3& position, const AgentParams& params) {
    CheckAgentParams(params, impl_->settings.maxAgentRadius);
    if (impl_->liveCount >= impl_->settings.maxAgents) {
        throw std::length_error("Crowd: all " + std::to_string(impl_->settings.maxAgents) + " agent slots are in use");
    }
    uint32_t index;
    if (!impl_->freeSlots.empty()) {
        index = impl_->freeSlots.back();
        impl_->freeSlots.pop_back();
    } else {
        index = static_cast<uint32_t>(impl_->agents.size());
        impl_->agents.emplace_back();
    }
    CrowdAgent& a = impl_->agents[index];
    // The generation must survive the reset, or ids of the slot's former agents would become valid
    // again.
    const uint32_t generation = a.generation;
    a = CrowdAgent{};
    a.generation = generation;
    a.alive = true;
    a.params = params;
    a.position = position;
    impl_->Join(a, position);
    ++impl_->liveCount;
    return AgentId{index, generation};
}

void Crowd::RemoveAgent(AgentId id) {
    CrowdAgent& a = impl_->Get(id);
    impl_->Leave(a);
    a.alive = false;
    // If id 3/5 is removed, slot 3 is next handed out as 3/6, and the old id fails in both Get and
    // Contains.
    ++a.generation;
    impl_->freeSlots.push_back(id.index);
    --impl_->liveCount;
}

bool Crowd::Contains(AgentId id) const {
    return id.index < impl_->agents.size() && impl_->agents[id.index].alive &&
           impl_->agents[id.index].generation == id.generation;
}

int Crowd::AgentCount() const { return impl_->liveCount; }

bool Crowd::SetDestination(AgentId id, const Vec3& target) {
    CrowdAgent& a = impl_->Get(id);
    if (!a.InCrowd()) return false;
    // Compares with the last accepted request, not the snapped destination, so a caller may repeat
    // its goal every frame without restarting the path. A slowly drifting goal still adds up and
    // triggers a new path once it passes retargetDistance.
    if (a.hasDestination && glm::distance(target, a.requested) <= impl_->settings.retargetDistance) return true;
    float nearest[3];
    const dtPolyRef ref = impl_->mesh.FindPoly(target, impl_->settings.placementExtents, nearest);
    // With no polygon near the target, the previous destination stays in force.
    if (!ref) return false;
    a.requested = target;
    a.destination = impl_->mesh.ToGround(nearest);
    a.targetRef = ref;
    std::copy(nearest, nearest + 3, a.target);
    a.hasDestination = true;
    // A stopped agent only remembers the goal and reports its path as pending; SetStopped(false)
    // sends the request.
    if (a.stopped) {
        a.arrived = false;
        a.pending = true;
    } else {
        impl_->RequestTarget(a);
    }
    return true;
}

void Crowd::ResetPath(AgentId id) {
    CrowdAgent& a = impl_->Get(id);
    a.ClearPath();
    impl_->Halt(a);
}

void Crowd::SetStopped(AgentId id, bool stopped) {
    CrowdAgent& a = impl_->Get(id);
    if (a.stopped == stopped) return;
    a.stopped = stopped;
    if (stopped) {
        // Halting drops Detour's target but the destination is kept here, which is why resuming
        // has to request it again. An agent that had already arrived is not sent off.
        impl_->Halt(a);
    } else if (a.hasDestination && !a.arrived && a.InCrowd()) {
        impl_->RequestTarget(a);
    }
}

bool Crowd::Warp(AgentId id, const Vec3& position) {
    CrowdAgent& a = impl_->Get(id);
    float nearest[3];
    // The lookup comes first, so a failed warp leaves the agent and its path untouched.
    if (!impl_->mesh.FindPoly(position, impl_->settings.placementExtents, nearest)) return false;
    a.ClearPath();
    if (!a.enabled) {
        a.position = impl_->mesh.ToGround(nearest);
        return true;
    }
    // Leaving and joining again gives the agent a fresh corridor at the new place, and frees its
    // Detour slot before one is needed.
    impl_->Leave(a);
    return impl_->Join(a, position);
}

// A disabled agent keeps its id and still counts towards maxAgents, so a Detour slot remains for
// its return. Enabling joins it at its stored position.
void Crowd::SetEnabled(AgentId id, bool enabled) {
    CrowdAgent& a = impl_->Get(id);
    if (a.enabled == enabled) return;
    a.enabled = enabled;
    a.ClearPath();
    if (enabled) {
        impl_->Join(a, a.position);
    } else {
        impl_->Leave(a);
    }
}

void Crowd::SetParams(AgentId id, const AgentParams& params) {
    CheckAgentParams(params, impl_->settings.maxAgentRadius);
    CrowdAgent& a = impl_->Get(id);
    a.params = params;
    if (a.InCrowd()) {
        const dtCrowdAgentParams native = ToDetourParams(params);
        // Updates the agent in place, so its current path carries on. The speed written here lasts
        // until the next Brake, which derives its own limit from a.params.
        impl_->crowd->updateAgentParameters(a.crowdIndex, &native);
    }
}

void Crowd::SetSpeed(AgentId id, float maxSpeed) {
    // Works on a copy so the new speed passes the same check in SetParams before anything is
    // stored.
    AgentParams params = impl_->Get(id).params;
    params.maxSpeed = maxSpeed;
    SetParams(id, params);
}

void Crowd::Update(float dt) { impl_->Update(dt); }

// The reference points into the slot vector: an AddAgent that grows the vector leaves it dangling,
// and SetParams changes what it shows.
const AgentParams& Crowd::Params(AgentId id) const { return impl_->Get(id).params; }
Vec3 Crowd::Position(AgentId id) const { return impl_->Get(id).position; }

Vec3 Crowd::Velocity(AgentId id) const {
    const dtCrowdAgent* ag = impl_->Native(impl_->Get(id));
    return ag ? Vec3(ag->vel[0], ag->vel[1], ag->vel[2]) : Vec3(0.0f);
}

// The velocity steering asks for before obstacle avoidance adjusts it; zero outside the crowd.
Vec3 Crowd::DesiredVelocity(AgentId id) const {
    const dtCrowdAgent* ag = impl_->Native(impl_->Get(id));
    return ag ? Vec3(ag->dvel[0], ag->dvel[1], ag->dvel[2]) : Vec3(0.0f);
}

Vec3 Crowd::Destination(AgentId id) const {
    const CrowdAgent& a = impl_->Get(id);
    return a.hasDestination ? a.destination : a.position;
}

bool Crowd::IsEnabled(AgentId id) const { return impl_->Get(id).enabled; }

bool Crowd::IsOnNavMesh(AgentId id) const {
    const dtCrowdAgent* ag = impl_->Native(impl_->Get(id));
    return ag && ag->state != DT_CROWDAGENT_STATE_INVALID;
}

bool Crowd::IsStopped(AgentId id) const { return impl_->Get(id).stopped; }

bool Crowd::HasPath(AgentId id) const {
    const CrowdAgent& a = impl_->Get(id);
    // A partial path counts as a path; PathStatus tells the two apart.
    return a.hasDestination && !a.pending && a.pathStatus != NavPathStatus::Invalid;
}

bool Crowd::PathPending(AgentId id) const {
    const CrowdAgent& a = impl_->Get(id);
    return a.hasDestination && a.pending;
}

NavPathStatus Crowd::PathStatus(AgentId id) const { return impl_->Get(id).pathStatus; }
float Crowd::RemainingDistance(AgentId id) const { return impl_->Get(id).remaining; }
float Crowd::StoppingDistance(AgentId id) const { return impl_->Get(id).params.stoppingDistance; }
bool Crowd::HasArrived(AgentId id) const { return impl_->Get(id).arrived; }
float Crowd::Yaw(AgentId id) const { return impl_->Get(id).yaw; }
// Yaw is in radians, as glm::angleAxis takes it.
Quat Crowd::Rotation(AgentId id) const { return glm::angleAxis(impl_->Get(id).yaw, kUp); }

}  // namespace busline
