/*
 * Passes a component's requests for enabling, timed operations and routines on to the world its
 * owner belongs to. The component must be attached before transform() is used, and its owner must
 * be in a world before anything that goes through world(); setEnabled and isActiveAndEnabled also
 * work earlier.
 */
#include "core/Component.h"

#include "core/GameObject.h"
#include "core/TypeRegistry.h"
#include "core/World.h"

namespace busline {

Transform& Component::transform() const { return owner_->transform(); }

World& Component::world() const { return *owner_->world(); }

const std::string& Component::typeName() const { return type_->name; }

void Component::setEnabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    // Outside a world only the flag changes. It is set before the world is told, so
    // EnableComponent and DisableComponent find the new value in place.
    World* w = owner_ ? owner_->world() : nullptr;
    if (!w) return;
    if (enabled) {
        w->EnableComponent(*this);
    } else {
        w->DisableComponent(*this);
    }
}

bool Component::isActiveAndEnabled() const { return alive() && enabled_ && owner_ && owner_->activeInHierarchy(); }

void Component::Invoke(std::string_view operation, float delay) { world().Schedule(*this, operation, delay, -1.0f); }

void Component::InvokeRepeating(std::string_view operation, float delay, float rate) {
    // The clamp keeps a repeat distinct from the single run of Invoke, which passes -1: a rate of
    // -2 becomes 0.
    world().Schedule(*this, operation, delay, std::max(0.0f, rate));
}

void Component::CancelInvoke(std::string_view operation) { world().Cancel(*this, operation); }

void Component::CancelInvoke() { world().CancelAll(*this); }

bool Component::IsInvoking(std::string_view operation) const { return world().IsScheduled(*this, operation); }

bool Component::IsInvoking() const { return world().IsScheduled(*this); }

bool Component::CallOperation(std::string_view operation, const OpArg& arg) {
    const Operation* op = type_->FindOperation(operation);
    if (!op) return false;
    op->call(*this, arg);
    return true;
}

RoutineId Component::StartRoutine(Routine routine) { return world().StartRoutine(*this, std::move(routine)); }

void Component::StopRoutine(RoutineId id) { world().StopRoutine(id); }

void Component::StopAllRoutines() { world().StopRoutines(*this); }

}  // namespace busline
