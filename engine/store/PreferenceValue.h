#pragma once
// The three kinds of value a preference can hold.
#include <string>
#include <variant>

namespace busline {

// The numbers are stored on disk: never renumber.
enum class ValueType : int { Int = 1, Float = 2, String = 3 };

using PreferenceValue = std::variant<int, float, std::string>;

inline ValueType TypeOf(const PreferenceValue& value) {
    switch (value.index()) {
        case 0: return ValueType::Int;
        case 1: return ValueType::Float;
        default: return ValueType::String;
    }
}

}  // namespace busline
