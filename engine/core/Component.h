#pragma once
#include <cstdint>
#include <string>
#include <type_traits>
#include <string_view>

#include "core/Operation.h"
#include "core/Ref.h"
#include "core/Routine.h"

namespace busline {

class GameObject;
class Transform;
class World;
class Engine;
class ComponentType;
class Collider;
struct Collision;

// Behaviour attached to a scene object. The engine calls the hooks at the
// moments their names say; see World for the exact order.
class Component : public Object {
public:
    ~Component() override = default;

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const;
    World& world() const;
    const ComponentType& type() const { return *type_; }
    const std::string& typeName() const;

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    bool isActiveAndEnabled() const;

    // Named operations in game time. Each call adds one pending run.
    void Invoke(std::string_view operation, float delay);
    void InvokeRepeating(std::string_view operation, float delay, float rate);
    void CancelInvoke(std::string_view operation);
    void CancelInvoke();
    bool IsInvoking(std::string_view operation) const;
    bool IsInvoking() const;
    // Calls an operation of this component's type by name now; false when it has none.
    bool CallOperation(std::string_view operation, const OpArg& arg = {});

    // Multi-frame routines; they stop when the object is deactivated or destroyed.
    RoutineId StartRoutine(Routine routine);
    void StopRoutine(RoutineId id);
    void StopAllRoutines();

    // Lifecycle hooks.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void FixedUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    // Contacts, dispatched after each physics step.
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerStay(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}
    virtual void OnCollisionEnter(const Collision& /*collision*/) {}
    virtual void OnCollisionStay(const Collision& /*collision*/) {}
    virtual void OnCollisionExit(const Collision& /*collision*/) {}

private:
    friend class GameObject;
    friend class World;
    friend class ObjectIndex;
    void Kill() { Expire(); }

    GameObject* owner_ = nullptr;
    const ComponentType* type_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enableHooked_ = false;  // OnEnable ran and OnDisable has not since
    bool destroyed_ = false;
    std::uint64_t order_ = 0;  // when it joined the world's index; 0: not yet
};

// The per-frame hooks a component class overrides, found at compile time: an
// inherited hook names Component's own member.
template <class T>
constexpr PhaseMask PhasesOf() {
    PhaseMask m = 0;
    if (!std::is_same_v<decltype(&T::Update), void (Component::*)()>) m |= kUpdatePhase;
    if (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>) m |= kFixedUpdatePhase;
    if (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>) m |= kLateUpdatePhase;
    return m;
}

}  // namespace busline
