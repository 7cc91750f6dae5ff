#pragma once
#include "core/Component.h"
#include "core/GameObject.h"
#include "core/Transform.h"
#include "core/TypeRegistry.h"

namespace busline {

class Animator;
class GameplayController;
class NavMeshAgent;
class PassengersSitPositions;

// A passenger figure's walk: follows its spot with the navigation agent,
// drives the walk animation and, on arrival, steps into or out of the bus and
// tells the stop's handler.
class MoveCharacter : public Component {
public:
    Ref<Transform> DestinationPosition;
    int CarSideIndex = 0;
    float AgentSpeed = 0.0f;
    bool reachedAtDestination = false;
    Ref<GameObject> ParentCharacter;
    float speed = 1.0f;
    Ref<GameplayController> gpController;
    bool isPassengerPick = false;
    bool isPassengerDrop = false;
    Ref<PassengersSitPositions> door;

    void Awake() override;
    void OnEnable() override;
    void Update() override;

    void PassengerHandler();
    void OpenDoor();
    void CloseDoor();

    NavMeshAgent* agent() const { return Agent.get(); }
    Animator* animator() const { return Controller.get(); }

    static void Describe(TypeBuilder<MoveCharacter>& t);

private:
    bool ParentIs(const GameObject* parent) const;
    void StepOut(GameObject& crowd);
    void StepIn(GameObject& container);

    Ref<NavMeshAgent> Agent;
    Ref<Animator> Controller;
    bool firstEnableDone_ = false;
};

}  // namespace busline
