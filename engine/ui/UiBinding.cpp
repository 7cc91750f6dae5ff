/*
 * Carries out the event lists of UI controls. InvokeBindings picks each entry's argument and hands
 * it to Run, which finds the matching operations on the target, checks the argument against all of
 * them and only then calls them. Run reports failure as text, and InvokeBindings logs it with the
 * owner, event and index before going on to the next entry.
 */
#include "ui/UiBinding.h"

#include "core/Engine.h"

namespace busline {
namespace {

const char* KindName(OpArgKind kind) {
    switch (kind) {
        case OpArgKind::None: return "no argument";
        case OpArgKind::Int: return "an integer";
        case OpArgKind::Float: return "a number";
        case OpArgKind::Bool: return "a boolean";
        case OpArgKind::String: return "a string";
    }
    return "?";
}

const char* ArgName(const OpArg& arg) {
    if (std::holds_alternative<int>(arg)) return "an integer";
    if (std::holds_alternative<float>(arg)) return "a number";
    if (std::holds_alternative<bool>(arg)) return "a boolean";
    if (std::holds_alternative<std::string>(arg)) return "a string";
    return "nothing";
}

bool Fits(OpArgKind kind, const OpArg& arg) {
    switch (kind) {
        // An operation without an argument fits whatever the event sends, so a toggle's bool can
        // set it off.
        case OpArgKind::None: return true;
        case OpArgKind::Int: return std::holds_alternative<int>(arg);
        // A whole number passes for a float, but a float does not pass for an integer operation.
        case OpArgKind::Float: return std::holds_alternative<float>(arg) || std::holds_alternative<int>(arg);
        case OpArgKind::Bool: return std::holds_alternative<bool>(arg);
        case OpArgKind::String: return std::holds_alternative<std::string>(arg);
    }
    return false;
}

// Runs one binding; returns an error text, empty on success.
std::string Run(const UiBinding& b, const OpArg& arg) {
    // Looked up when this entry's turn comes, because an earlier entry may have destroyed the
    // target.
    GameObject* target = b.target.get();
    if (!target) return "target object is missing";
    const std::string where = "operation \"" + b.operation + "\" on \"" + target->name() + "\"";
    // The object itself is not among its components, so this name is handled before the search
    // below.
    if (b.component == "GameObject") {
        if (b.operation != "SetActive") return "GameObject has no " + where + " (only SetActive)";
        if (!std::holds_alternative<bool>(arg)) return where + " takes a boolean, the binding gives " + ArgName(arg);
        target->SetActive(std::get<bool>(arg));
        return {};
    }
    // Calls are gathered first and made later, since an operation may change the component list
    // this loop walks.
    std::vector<std::pair<Component*, const Operation*>> calls;
    for (const auto& c : target->components()) {
        if (!c->alive() || (!b.component.empty() && c->typeName() != b.component)) continue;
        if (const Operation* op = c->type().FindOperation(b.operation)) calls.emplace_back(c.get(), op);
    }
    if (calls.empty()) {
        // Tells a missing component apart from one that is there but lacks the operation, so the
        // log points at the right field.
        if (!b.component.empty() && !target->GetComponentByTypeName(b.component)) {
            return "\"" + target->name() + "\" has no component " + b.component;
        }
        return (b.component.empty() ? std::string("no component has ") : b.component + " has no ") + where;
    }
    // The whole set is checked before the first call, so a mismatch in one component leaves none
    // of them run.
    for (auto& [component, op] : calls) {
        if (!Fits(op->argKind, arg)) {
            return where + " takes " + KindName(op->argKind) + ", the binding gives " + ArgName(arg);
        }
    }
    // Ref per call: an operation may destroy a later target.
    std::vector<std::pair<Ref<Component>, const Operation*>> live;
    for (auto& [component, op] : calls) live.emplace_back(component, op);
    for (auto& [component, op] : live) {
        // A component destroyed by an earlier call is skipped without an error.
        if (component) op->call(*component, arg);
    }
    return {};
}

}  // namespace

void InvokeBindings(const std::vector<UiBinding>& bindings, const OpArg& eventValue, const Component& owner, std::string_view eventName) {
    // A copy: an operation may edit the list it was called from.
    const std::vector<UiBinding> list = bindings;
    // Named up front: an operation may destroy the owner.
    const std::string prefix = owner.typeName() + " \"" + owner.gameObject().name() + "\" " + std::string(eventName);
    for (std::size_t i = 0; i < list.size(); ++i) {
        const UiBinding& b = list[i];
        // An empty argument takes the event's value: a toggle going on passes true, while an entry
        // authored with 3 passes 3 whatever the event sends.
        const OpArg& arg = std::holds_alternative<std::monostate>(b.argument) ? eventValue : b.argument;
        const std::string error = Run(b, arg);
        if (!error.empty()) {
            // The index counts from zero, so a failure in the second entry reads
            // "onValueChanged[1]".
            Engine::Current().log().Error(prefix + "[" + std::to_string(i) + "]: " + error);
        }
    }
}

}  // namespace busline
