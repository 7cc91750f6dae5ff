#pragma once
#include "core/Component.h"
#include "core/GameObject.h"
#include "core/Transform.h"
#include "core/TypeRegistry.h"

namespace busline {

class Animator;
class NavMeshAgent;

// A station attendant's walk: to the work spot (the station is told with
// "StartProcess") and back to the standing spot, where the cycle ends.
class CharacterWalk : public Component {
public:
    Ref<Transform> DestinationPosition;
    float AgentSpeed = 0.0f;
    bool reachedAtDestination = false;
    float speed = 1.0f;
    Ref<GameObject> AfterReachingDestination;
    bool flagDone = false;

    void OnEnable() override;
    void Update() override;

    NavMeshAgent* agent() const { return Agent.get(); }

    static void Describe(TypeBuilder<CharacterWalk>& t);

private:
    void ReachedAtDestination();

    Ref<NavMeshAgent> Agent;
    Ref<Animator> Controller;
    bool firstEnableDone_ = false;
};

}  // namespace busline
