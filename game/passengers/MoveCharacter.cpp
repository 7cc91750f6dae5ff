/*
 * Walks a passenger figure to its target and then changes its parent, which is how the stop
 * handlers tell whether it is aboard. A handler enables the agent, Update drives WalkStep until it
 * reports arrival, and PassengerHandler chooses boarding or alighting from the current parent and
 * the flags isPassengerPick and isPassengerDrop. StepIn and StepOut then call DoorClose on the
 * level's handler, which switches the agent off and so ends the walk.
 */
#include "passengers/MoveCharacter.h"

#include "agents/NavMeshAgent.h"
#include "anim/Animator.h"
#include "core/World.h"
#include "gameplay/GameplayController.h"
#include "gameplay/LevelInfo.h"
#include "passengers/PassengersDropHandler.h"
#include "passengers/PassengersPickHandler.h"
#include "passengers/PassengersSitPositions.h"
#include "passengers/TripLinks.h"
#include "passengers/WalkStep.h"

namespace busline {

void MoveCharacter::Awake() {
    gpController = world().FindObjectOfType<GameplayController>();
    door = world().FindObjectOfType<PassengersSitPositions>();
}

void MoveCharacter::OnEnable() {
    // Later enables change nothing, so a figure switched off and on during a trip keeps its flags
    // and speed.
    if (firstEnableDone_) return;
    firstEnableDone_ = true;
    Controller = gameObject().GetComponent<Animator>();
    Agent = gameObject().GetComponent<NavMeshAgent>();
    // Figures wait at the stop; a handler enables the agent to start a walk.
    if (Agent) Agent->setEnabled(false);
    isPassengerPick = true;
    AgentSpeed = speed;
}

void MoveCharacter::Update() {
    if (!Agent || !Agent->isActiveAndEnabled()) return;
    if (!WalkStep(*Agent, Controller.get(), AgentSpeed, DestinationPosition.get())) return;
    AgentSpeed = 0.0f;
    // The agent is still enabled at this point, so an arrival that PassengerHandler puts off can
    // be tried again on a later frame.
    reachedAtDestination = true;
    PassengerHandler();
}

void MoveCharacter::PassengerHandler() {
    // The animator still holds the walking value on the arrival frame; the
    // handover waits until the figure has come to a standstill.
    if (!reachedAtDestination || (Controller && Controller->GetFloat("Speed") > 0.0f)) return;
    // A non-null container implies that gpController is set, which StepOut and StepIn rely on when
    // they dereference it. With no container neither branch runs and the arrival is just cleared.
    GameObject* container = gpController ? PassengerContainer(*gpController) : nullptr;
    if (container && ParentIs(container) && isPassengerDrop) {
        if (ParentCharacter) StepOut(*ParentCharacter);
    } else if (ParentCharacter && ParentIs(ParentCharacter.get()) && isPassengerPick && container) {
        StepIn(*container);
    }
    reachedAtDestination = false;
}

bool MoveCharacter::ParentIs(const GameObject* parent) const {
    const Transform* own = transform().parent();
    return parent && own && &own->gameObject() == parent;
}

void MoveCharacter::StepOut(GameObject& crowd) {
    // The parent has to change before DoorClose, because the drop handler counts a figure as out
    // only when it hangs under the crowd.
    transform().SetParent(&crowd.transform(), true);
    if (LevelInfo* level = CurrentLevel(*gpController); level) {
        if (auto* handler = level->dropHandler()) handler->DoorClose();
    }
    isPassengerDrop = false;
}

void MoveCharacter::StepIn(GameObject& container) {
    FaceSpot(*Agent, DestinationPosition.get());
    if (Controller) Controller->SetTrigger("OpenDoor");
    // Same order as in StepOut: the pick handler looks for new riders under the container.
    transform().SetParent(&container.transform(), true);
    if (LevelInfo* level = CurrentLevel(*gpController); level) {
        if (auto* handler = level->pickHandler()) handler->DoorClose();
    }
    isPassengerPick = false;
}

void MoveCharacter::OpenDoor() {
    if (door) door->DoorOpen(CarSideIndex);
}

void MoveCharacter::CloseDoor() {
    if (door) door->DoorClose(CarSideIndex);
}

void MoveCharacter::Describe(TypeBuilder<MoveCharacter>& t) {
    using M = MoveCharacter;
    t.Field("DestinationPosition", &M::DestinationPosition)
        .Field("CarSideIndex", &M::CarSideIndex)
        .Field("AgentSpeed", &M::AgentSpeed)
        .Field("reachedAtDestination", &M::reachedAtDestination)
        .Field("ParentCharacter", &M::ParentCharacter)
        .Field("speed", &M::speed)
        .Field("isPassengerPick", &M::isPassengerPick)
        .Field("isPassengerDrop", &M::isPassengerDrop)
        .Op("PassengerHandler", &M::PassengerHandler)
        .Op("OpenDoor", &M::OpenDoor)
        .Op("CloseDoor", &M::CloseDoor);
}

}  // namespace busline
