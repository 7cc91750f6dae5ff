#pragma once
#include <string>
#include <string_view>

namespace busline {

enum class ParameterType { Float, Int, Bool, Trigger };

inline std::string_view ParameterTypeName(ParameterType type) {
    switch (type) {
        case ParameterType::Float: return "float";
        case ParameterType::Int: return "int";
        case ParameterType::Bool: return "bool";
        case ParameterType::Trigger: return "trigger";
    }
    return "?";
}

// The value slot of a parameter; only the member of its type is used
// (a trigger is a bool that a transition clears when it fires).
struct ParameterValue {
    float f = 0.0f;
    int i = 0;
    bool b = false;
};

struct AnimatorParameter {
    std::string name;
    ParameterType type = ParameterType::Float;
    ParameterValue defaultValue;
};

}  // namespace busline
