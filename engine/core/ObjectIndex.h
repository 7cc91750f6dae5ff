#pragma once
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace busline {

class Component;
class GameObject;

// The world's components by concrete class and its objects by tag, so a find
// costs what it returns. Destroyed entries stay until Purge; readers skip them.
// Answers come in the order things joined the world, object by object.
class ObjectIndex {
public:
    // Whether a component is of the queried type (a cast to it).
    using Probe = bool (*)(const Component&);

    void Add(GameObject& object);
    void Add(Component& component);
    void Retag(GameObject& object, std::string_view oldTag);
    // Drops the entries of destroyed things; before their memory goes.
    void Purge();

    std::vector<Component*> Components(std::type_index query, Probe probe) const;
    std::vector<GameObject*> WithTag(std::string_view tag) const;
    // Nearly everything is untagged: that list is not kept.
    static bool Kept(std::string_view tag) { return tag != "Untagged"; }

private:
    // Which concrete classes answer a query, worked out once per class from
    // the first live member (a class can be queried before any exists).
    struct Query {
        std::vector<std::size_t> matches;
        std::vector<std::size_t> unknown;
        std::size_t seen = 0;
    };
    static bool Earlier(const Component* a, const Component* b);
    static bool EarlierObject(const GameObject* a, const GameObject* b);
    const std::vector<std::size_t>& Matches(std::type_index query, Probe probe) const;

    std::uint64_t nextOrder_ = 1;
    std::vector<std::vector<Component*>> byClass_;
    std::unordered_map<std::type_index, std::size_t> classSlot_;
    std::map<std::string, std::vector<GameObject*>, std::less<>> byTag_;
    mutable std::unordered_map<std::type_index, Query> queries_;
};

}  // namespace busline
