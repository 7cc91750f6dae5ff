/*
 * Holds the component types, one entry per C++ type, and looks them up by name or by type_index.
 * Insert makes the entries and fills both maps. GetOrAdd calls it for a type met before it was
 * named; a later Insert for that type renames the entry instead of adding a second.
 */
#include "core/TypeRegistry.h"

#include <algorithm>

namespace busline {

const Operation* ComponentType::FindOperation(std::string_view op) const {
    for (const auto& o : operations) {
        if (o.name == op) return &o;
    }
    return nullptr;
}

const FieldSpec<Component>* ComponentType::FindField(std::string_view field) const {
    for (const auto& f : fields) {
        if (f.name == field) return &f;
    }
    return nullptr;
}

ComponentType& TypeRegistry::Insert(std::string name, std::type_index type, std::unique_ptr<Component> (*create)()) {
    // Checked before anything changes, so a clash leaves the registry as it was. The same type
    // under its current name clashes too.
    if (byName_.count(name)) throw std::logic_error("component type registered twice: " + name);
    if (auto it = byType_.find(type); it != byType_.end()) {
        // Registered implicitly by an earlier AddComponent: give it its name now.
        ComponentType& existing = *it->second;
        // The old key must go while existing.name still holds it. The entry stays where it is, so
        // pointers to it remain good.
        byName_.erase(existing.name);
        existing.name = name;
        existing.create = create;
        existing.fields.clear();
        existing.operations.clear();
        byName_[name] = &existing;
        return existing;
    }
    auto t = std::make_unique<ComponentType>();
    t->name = std::move(name);
    t->cppType = type;
    t->create = create;
    ComponentType& ref = *t;
    // Plain pointers stay valid as types_ grows, because each entry has its own allocation.
    byName_[ref.name] = &ref;
    byType_[type] = &ref;
    types_.push_back(std::move(t));
    return ref;
}

const ComponentType* TypeRegistry::Find(std::string_view name) const {
    auto it = byName_.find(std::string(name));
    return it == byName_.end() ? nullptr : it->second;
}

const ComponentType* TypeRegistry::Find(std::type_index type) const {
    auto it = byType_.find(type);
    return it == byType_.end() ? nullptr : it->second;
}

const ComponentType& TypeRegistry::GetOrAdd(std::type_index type, const char* fallbackName,
                                            std::unique_ptr<Component> (*create)(), PhaseMask phases) {
    // For a type already held, the name, create function and phases passed in are ignored.
    if (const ComponentType* t = Find(type)) return *t;
    ComponentType& added = Insert(fallbackName, type, create);
    added.phases = phases;
    return added;
}

std::vector<std::string> TypeRegistry::Names() const {
    std::vector<std::string> names;
    for (const auto& t : types_) names.push_back(t->name);
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace busline
