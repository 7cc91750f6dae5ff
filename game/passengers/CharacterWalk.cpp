/*
 * Walks an attendant to a destination and ends each leg in one of two ways, chosen by `flagDone`:
 * false means arrival at the work spot, true means the return. Update steps the walk while the
 * agent is enabled, and the arrival is handled once the animation has settled. This class only
 * clears `flagDone`, so it has to be set from outside before the return leg ends.
 */
#include "passengers/CharacterWalk.h"

#include "agents/NavMeshAgent.h"
#include "anim/Animator.h"
#include "core/Engine.h"
#include "core/World.h"
#include "passengers/WalkStep.h"

namespace busline {

void CharacterWalk::OnEnable() {
    if (firstEnableDone_) return;
    firstEnableDone_ = true;
    Controller = gameObject().GetComponent<Animator>();
    Agent = gameObject().GetComponent<NavMeshAgent>();
    // With the agent off, Update returns at its first check, so the attendant stands still until
    // the agent is enabled from outside.
    if (Agent) Agent->setEnabled(false);
    AgentSpeed = speed;
}

void CharacterWalk::Update() {
    if (!Agent || !Agent->isActiveAndEnabled()) return;
    if (!WalkStep(*Agent, Controller.get(), AgentSpeed, DestinationPosition.get())) return;
    world().engine().log().Info("Reached at destination");
    AgentSpeed = 0.0f;
    reachedAtDestination = true;
    ReachedAtDestination();
}

void CharacterWalk::ReachedAtDestination() {
    if (!reachedAtDestination) return;
    // Without an Animator there is no animation to wait for, so the attendant counts as standing.
    const bool standing = !Controller || Controller->GetFloat("Speed") <= 0.0f;
    if (!standing) return;  // the walk animation has not settled yet; retry next frame
    Log& log = world().engine().log();
    if (!flagDone) {
        log.Info("Flag done= false");
        FaceSpot(*Agent, DestinationPosition.get());
        // The station reads reachedAtDestination while it is still set.
        if (AfterReachingDestination) AfterReachingDestination->SendMessage("StartProcess");
        reachedAtDestination = false;
        return;
    }
    log.Info("Flag done= true");
    FaceSpot(*Agent, DestinationPosition.get());
    reachedAtDestination = false;
    // Switching the agent off and clearing `flagDone` restores the state for a new cycle, whose
    // first arrival starts the station again.
    Agent->setEnabled(false);
    flagDone = false;
}

void CharacterWalk::Describe(TypeBuilder<CharacterWalk>& t) {
    using C = CharacterWalk;
    t.Field("DestinationPosition", &C::DestinationPosition)
        .Field("AgentSpeed", &C::AgentSpeed)
        .Field("reachedAtDestination", &C::reachedAtDestination)
        .Field("speed", &C::speed)
        .Field("AfterReachingDestination", &C::AfterReachingDestination)
        .Field("flagDone", &C::flagDone);
}

}  // namespace busline
