/*
 * Scene objects own their components and pass changes on to the world they belong to, if any. Both
 * AddComponent forms end in Attach, which ties the component to its owner and type. Tag and
 * activity changes compare old and new state first, so the world hears only of actual transitions.
 * Messages visit an object before its children.
 */
#include "core/GameObject.h"

#include <utility>

#include "core/Engine.h"
#include "core/TypeRegistry.h"
#include "core/World.h"

namespace busline {

const ComponentType& ComponentTypeFor(std::type_index type, const char* fallbackName, ComponentFactory create,
                                      PhaseMask phases) {
    return Engine::Current().types().GetOrAdd(type, fallbackName, create, phases);
}

GameObject::GameObject(std::string name) : name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() = default;

void GameObject::setTag(std::string tag) {
    if (tag == tag_) return;
    std::string old = std::exchange(tag_, std::move(tag));
    if (world_) world_->Retag(*this, old);
}

// Checks this object first, then each ancestor; one cleared flag makes the whole branch below it
// inactive.
bool GameObject::activeInHierarchy() const {
    for (const Transform* t = &transform_; t; t = t->parent()) {
        if (!t->gameObject().activeSelf_) return false;
    }
    return alive();
}

void GameObject::SetActive(bool active) {
    if (active == activeSelf_ || !alive()) return;
    // Must be read before the flag changes. Under an inactive parent it is false before and after,
    // so no Wake or Sleep follows.
    const bool was = activeInHierarchy();
    activeSelf_ = active;
    OnHierarchyActivityMaybeChanged(was);
}

void GameObject::OnHierarchyActivityMaybeChanged(bool wasActiveInHierarchy) {
    const bool now = activeInHierarchy();
    if (!world_ || now == wasActiveInHierarchy) return;
    if (now) {
        world_->Wake(*this);
    } else {
        world_->Sleep(*this);
    }
}

Component& GameObject::AddComponent(const ComponentType& type) {
    if (!type.create) throw std::logic_error("component type " + type.name + " cannot be created by name");
    return Attach(type.create(), type);
}

Component& GameObject::Attach(std::unique_ptr<Component> component, const ComponentType& type) {
    component->owner_ = this;
    component->type_ = &type;
    const bool hadPhases = phases_ != 0;
    phases_ |= type.phases;
    // Called only when the mask goes from zero to nonzero: 0 to 2 calls it, a later 2 to 6 does
    // not.
    if (world_ && !hadPhases && phases_) world_->NowPhased(*this);
    Component& ref = *component;
    components_.push_back(std::move(component));
    if (world_) {
        world_->Index(ref);
        world_->EnableComponent(ref);
    }
    return ref;
}

Component* GameObject::GetComponentByTypeName(std::string_view typeName) const {
    for (const auto& c : components_) {
        if (c->alive() && c->typeName() == typeName) return c.get();
    }
    return nullptr;
}

int GameObject::SendMessage(std::string_view operation, const OpArg& arg) {
    if (!activeInHierarchy()) return 0;
    int received = 0;
    // The count is fixed here, so components an operation adds do not get this message. Indexing
    // survives the vector reallocating.
    const std::size_t count = components_.size();
    for (std::size_t i = 0; i < count && alive(); ++i) {
        Component& c = *components_[i];
        if (!c.alive()) continue;
        if (const Operation* op = c.type().FindOperation(operation)) {
            op->call(c, arg);
            ++received;
        }
    }
    return received;
}

int GameObject::BroadcastMessage(std::string_view operation, const OpArg& arg) {
    int received = SendMessage(operation, arg);
    // A copy, so an operation that reparents children does not change the list being walked.
    const auto children = transform_.children();
    for (Transform* child : children) received += child->gameObject().BroadcastMessage(operation, arg);
    return received;
}

}  // namespace busline
