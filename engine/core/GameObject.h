#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "core/Component.h"
#include "core/Operation.h"
#include "core/Ref.h"
#include "core/Transform.h"

namespace busline {

class World;
class ComponentType;

// A scene object: a name, a tag, an active flag, a transform and components.
class GameObject : public Object {
public:
    explicit GameObject(std::string name = "GameObject");
    ~GameObject() override;

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag);
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void setLayer(int layer) { layer_ = layer; }

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const;
    void SetActive(bool active);

    // Null until the object joins a world (scene load, instantiate, World::Create).
    World* world() const { return world_; }
    bool destroyPending() const { return destroyPending_; }

    template <class T, class... Args>
    T& AddComponent(Args&&... args);
    Component& AddComponent(const ComponentType& type);

    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;
    Component* GetComponentByTypeName(std::string_view typeName) const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Calls the named operation on every component of this object that has it.
    // Returns how many received it.
    int SendMessage(std::string_view operation, const OpArg& arg = {});
    // The same on this object and all its descendants.
    int BroadcastMessage(std::string_view operation, const OpArg& arg = {});

private:
    friend class World;
    friend class ObjectIndex;
    friend class Transform;
    friend class Component;
    Component& Attach(std::unique_ptr<Component> component, const ComponentType& type);
    void OnHierarchyActivityMaybeChanged(bool wasActiveInHierarchy);
    void Kill() { Expire(); }

    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool destroyPending_ = false;
    bool persistent_ = false;  // kept across scene loads
    std::uint64_t order_ = 0;  // creation order in the world: finds answer in it
    PhaseMask phases_ = 0;     // the per-frame hooks of its components, together
    World* world_ = nullptr;
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace busline

namespace busline {

using ComponentFactory = std::unique_ptr<Component> (*)();
// The registered type of a C++ component class; unregistered classes get a
// plain entry on first use (handy in tests).
const ComponentType& ComponentTypeFor(std::type_index type, const char* fallbackName, ComponentFactory create,
                                      PhaseMask phases);

template <class T, class... Args>
T& GameObject::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    ComponentFactory create = nullptr;
    if constexpr (std::is_default_constructible_v<T>) create = [] { return std::unique_ptr<Component>(std::make_unique<T>()); };
    const ComponentType& type = ComponentTypeFor(typeid(T), typeid(T).name(), create, PhasesOf<T>());
    return static_cast<T&>(Attach(std::move(component), type));
}

// A component as T, or null. Nothing derives from a final class, so only its
// exact type matches: a type compare instead of a walk of the class tree, which
// matters for the classes looked up on every object up a hierarchy each frame.
template <class T>
T* ComponentAs(Component* c) {
    if constexpr (std::is_final_v<T>) {
        return typeid(*c) == typeid(T) ? static_cast<T*>(c) : nullptr;
    } else {
        return dynamic_cast<T*>(c);
    }
}

template <class T>
T* GameObject::GetComponent() const {
    for (const auto& c : components_) {
        if (!c->alive()) continue;
        if (auto* t = ComponentAs<T>(c.get())) return t;
    }
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> found;
    for (const auto& c : components_) {
        if (!c->alive()) continue;
        if (auto* t = ComponentAs<T>(c.get())) found.push_back(t);
    }
    return found;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (T* own = GetComponent<T>()) return own;
    for (Transform* child : transform_.children()) {
        if (T* found = child->gameObject().GetComponentInChildren<T>(includeInactive)) return found;
    }
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> found;
    if (!includeInactive && !activeInHierarchy()) return found;
    for (T* own : GetComponents<T>()) found.push_back(own);
    for (Transform* child : transform_.children()) {
        for (T* c : child->gameObject().GetComponentsInChildren<T>(includeInactive)) found.push_back(c);
    }
    return found;
}

template <class T>
T* GameObject::GetComponentInParent() const {
    for (const Transform* t = &transform_; t; t = t->parent()) {
        if (T* found = t->gameObject().GetComponent<T>()) return found;
    }
    return nullptr;
}

}  // namespace busline
