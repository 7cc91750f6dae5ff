#include "passengers/WalkStep.h"

#include "agents/NavMeshAgent.h"
#include "anim/Animator.h"
#include "core/Transform.h"

namespace busline {

bool WalkStep(NavMeshAgent& agent, Animator* animator, float agentSpeed, const Transform* destination) {
    if (animator) animator->SetFloat("Speed", agentSpeed);
    agent.updateRotation = true;
    if (destination) agent.SetDestination(destination->position());
    if (!agent.hasPath()) return false;
    // The crowd may settle a hair outside the stopping distance; its own
    // arrival flag counts as well.
    return agent.remainingDistance() <= agent.stoppingDistance || agent.hasArrived();
}

void FaceSpot(NavMeshAgent& agent, const Transform* destination) {
    agent.updateRotation = false;
    if (destination) agent.transform().setRotation(destination->rotation());
}

}  // namespace busline
