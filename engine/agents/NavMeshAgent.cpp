/*
 * Passes a walker's calls on to its slot in the crowd that NavigationSystem owns. Enabling joins
 * the system, and disabling or destroying leaves it. The crowd is fetched anew for each call,
 * because a rebuild replaces both the crowd and the ids. With no crowd or id, commands have no
 * effect on movement and queries give a neutral answer.
 */
#include "agents/NavMeshAgent.h"

#include <limits>

#include "agents/NavigationSystem.h"
#include "core/Engine.h"

namespace busline {

// A snapshot of the fields: later edits reach the crowd when SetDestination, a rebuild or another
// enable takes a new one.
AgentParams NavMeshAgent::Params() const {
    AgentParams p;
    p.radius = radius;
    p.height = height;
    p.maxSpeed = speed;
    p.maxAcceleration = acceleration;
    p.angularSpeed = angularSpeed;
    p.stoppingDistance = stoppingDistance;
    p.autoBraking = autoBraking;
    return p;
}

void NavMeshAgent::OnEnable() {
    system_ = &NavigationSystem::Of(world().engine());
    system_->AddAgent(*this);
}

void NavMeshAgent::OnDisable() {
    if (system_) system_->RemoveAgent(*this);
}

// May follow OnDisable; the second removal then finds neither an id nor a list entry for this
// agent.
void NavMeshAgent::OnDestroy() {
    if (system_) system_->RemoveAgent(*this);
}

bool NavMeshAgent::SetDestination(const Vec3& target) {
    // Stored before the checks, so a target given while there is no crowd is still passed on by
    // the next successful rebuild, although this call returns false.
    destination_ = target;
    // Fetch the crowd before testing id_: crowd() may run a pending rebuild, which assigns a new
    // id.
    Crowd* crowd = system_ ? system_->crowd() : nullptr;
    if (!crowd || !id_) return false;
    crowd->SetParams(*id_, Params());  // speed and stopping distance may change between calls
    return crowd->SetDestination(*id_, target);
}

void NavMeshAgent::ResetPath() {
    // Cleared first, or a rebuild started by crowd() below would set the old target again.
    destination_.reset();
    if (Crowd* crowd = system_ ? system_->crowd() : nullptr; crowd && id_) crowd->ResetPath(*id_);
}

bool NavMeshAgent::Warp(const Vec3& position) {
    Crowd* crowd = system_ ? system_->crowd() : nullptr;
    // A failed warp returns here with the destination and the transform unchanged.
    if (!crowd || !id_ || !crowd->Warp(*id_, position)) return false;
    destination_.reset();
    // Read back from the crowd, so that the object stands where the crowd has it.
    transform().setPosition(crowd->Position(*id_));
    return true;
}

bool NavMeshAgent::hasPath() const {
    Crowd* crowd = system_ ? system_->crowd() : nullptr;
    return crowd && id_ && crowd->HasPath(*id_);
}

bool NavMeshAgent::pathPending() const {
    Crowd* crowd = system_ ? system_->crowd() : nullptr;
    return crowd && id_ && crowd->PathPending(*id_);
}

float NavMeshAgent::remainingDistance() const {
    Crowd* crowd = system_ ? system_->crowd() : nullptr;
    // Infinity keeps a test such as remainingDistance() < 1 false while the walker has no slot.
    return crowd && id_ ? crowd->RemainingDistance(*id_) : std::numeric_limits<float>::infinity();
}

bool NavMeshAgent::hasArrived() const {
    Crowd* crowd = system_ ? system_->crowd() : nullptr;
    return crowd && id_ && crowd->HasArrived(*id_);
}

bool NavMeshAgent::isStopped() const {
    Crowd* crowd = system_ ? system_->crowd() : nullptr;
    return crowd && id_ && crowd->IsStopped(*id_);
}

void NavMeshAgent::setStopped(bool stopped) {
    if (Crowd* crowd = system_ ? system_->crowd() : nullptr; crowd && id_) crowd->SetStopped(*id_, stopped);
}

Vec3 NavMeshAgent::velocity() const {
    Crowd* crowd = system_ ? system_->crowd() : nullptr;
    return crowd && id_ ? crowd->Velocity(*id_) : Vec3(0.0f);
}

bool NavMeshAgent::isOnNavMesh() const {
    Crowd* crowd = system_ ? system_->crowd() : nullptr;
    return crowd && id_ && crowd->IsOnNavMesh(*id_);
}

void NavMeshAgent::Describe(TypeBuilder<NavMeshAgent>& t) {
    // Tuning fields only; the system, slot and destination are run-time state.
    t.Field("speed", &NavMeshAgent::speed)
        .Field("acceleration", &NavMeshAgent::acceleration)
        .Field("angularSpeed", &NavMeshAgent::angularSpeed)
        .Field("radius", &NavMeshAgent::radius)
        .Field("height", &NavMeshAgent::height)
        .Field("stoppingDistance", &NavMeshAgent::stoppingDistance)
        .Field("autoBraking", &NavMeshAgent::autoBraking)
        .Field("updateRotation", &NavMeshAgent::updateRotation);
}

}  // namespace busline
