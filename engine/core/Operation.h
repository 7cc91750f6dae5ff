#pragma once
#include <functional>
#include <string>
#include <variant>

#include <cstdint>

namespace busline {

class Component;

using PhaseMask = std::uint8_t;
inline constexpr PhaseMask kUpdatePhase = 1;
inline constexpr PhaseMask kFixedUpdatePhase = 2;
inline constexpr PhaseMask kLateUpdatePhase = 4;
inline constexpr PhaseMask kAllPhases = kUpdatePhase | kFixedUpdatePhase | kLateUpdatePhase;

// The argument of an operation called by name: none, or one value. Button
// bindings and messages in data files use these.
using OpArg = std::variant<std::monostate, int, float, bool, std::string>;

enum class OpArgKind { None, Int, Float, Bool, String };

struct Operation {
    std::string name;
    OpArgKind argKind = OpArgKind::None;
    std::function<void(Component&, const OpArg&)> call;
};

}  // namespace busline
