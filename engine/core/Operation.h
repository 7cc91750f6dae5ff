#pragma once
#include <functional>
#include <string>
#include <variant>

namespace busline {

class Component;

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
