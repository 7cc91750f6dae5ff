#pragma once

namespace busline {

class Animator;
class NavMeshAgent;
class Transform;

// One frame of a figure's walk to a spot, shared by passengers and staff:
// feeds the walk animation, lets the agent turn the figure and re-aims it at
// the spot (which may move with the bus). True when the agent has a path and
// is within its stopping distance.
bool WalkStep(NavMeshAgent& agent, Animator* animator, float agentSpeed, const Transform* destination);

// Turns the figure to face as its spot does, taking the turning away from the agent.
void FaceSpot(NavMeshAgent& agent, const Transform* destination);

}  // namespace busline
