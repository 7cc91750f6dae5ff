/*
 * Describes one test of a parameter value and evaluates it; Holds only reads, so clearing a
 * trigger that fired is left to the caller.
 */
#pragma once
#include <string_view>
#include <vector>

#include "anim/AnimatorParameter.h"

namespace busline {

enum class ConditionMode { Greater, Less, Equals, NotEqual, True, False, Trigger };

// One test of a transition on one parameter (an index into the controller's
// parameter list).
struct AnimatorCondition {
    int parameter = 0;
    ConditionMode mode = ConditionMode::Trigger;
    float threshold = 0.0f;

    // The index must be in range, as it is not checked here. The type decides which member Greater
    // and Less read: an int 3 against threshold 2 compares 3.0 with 2.0.
    bool Holds(const std::vector<ParameterValue>& values, ParameterType type) const {
        const ParameterValue& v = values[static_cast<std::size_t>(parameter)];
        const float number = type == ParameterType::Int ? static_cast<float>(v.i) : v.f;
        switch (mode) {
            case ConditionMode::Greater: return number > threshold;
            case ConditionMode::Less: return number < threshold;
            // Reads the int member whatever the type; the loader allows these two modes for int
            // parameters alone.
            case ConditionMode::Equals: return v.i == static_cast<int>(threshold);
            case ConditionMode::NotEqual: return v.i != static_cast<int>(threshold);
            case ConditionMode::True:
            case ConditionMode::Trigger: return v.b;
            case ConditionMode::False: return !v.b;
        }
        return false;
    }
};

}  // namespace busline
