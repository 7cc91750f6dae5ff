#pragma once
#include <optional>
#include <vector>

#include "anim/AnimatorCondition.h"

namespace busline {

inline constexpr int kAnyState = -1;

// A move from one state (or any state) to another once every condition holds
// and, with an exit time, once the source state has played that far.
struct AnimatorTransition {
    int from = kAnyState;
    int to = 0;
    std::vector<AnimatorCondition> conditions;
    // In normalised time of the source state, counted across loops.
    std::optional<float> exitTime;
    // Any-state transitions only: whether the target state may restart itself.
    bool canTransitionToSelf = false;
};

}  // namespace busline
