/*
 * Answers finds by component class and by tag from lists of raw pointers. Add gives each newcomer
 * a number from one shared counter, and finds return their results sorted by those numbers. Class
 * queries go through Matches, which remembers per query type which class lists qualify. Purge must
 * run before dead entries are freed, since readers call alive() through the pointers.
 */
#include "core/ObjectIndex.h"

#include <algorithm>

#include "core/GameObject.h"

namespace busline {
namespace {
const Component* FirstAlive(const std::vector<Component*>& members) {
    for (const Component* c : members) {
        if (c->alive()) return c;
    }
    return nullptr;
}
}  // namespace

// The object's order decides first: component 9 on object 1 comes before component 4 on object 3.
bool ObjectIndex::Earlier(const Component* a, const Component* b) {
    const std::uint64_t oa = a->gameObject().order_, ob = b->gameObject().order_;
    return oa != ob ? oa < ob : a->order_ < b->order_;
}

bool ObjectIndex::EarlierObject(const GameObject* a, const GameObject* b) { return a->order_ < b->order_; }

void ObjectIndex::Add(GameObject& object) {
    // Zero means not yet joined, so a second Add keeps the first number and makes no duplicate
    // entry.
    if (object.order_ != 0) return;
    object.order_ = nextOrder_++;
    if (Kept(object.tag())) byTag_[object.tag()].push_back(&object);
}

void ObjectIndex::Add(Component& component) {
    if (component.order_ != 0) return;
    component.order_ = nextOrder_++;
    const std::type_index type = typeid(component);
    auto [slot, added] = classSlot_.try_emplace(type, byClass_.size());
    if (added) byClass_.emplace_back();
    byClass_[slot->second].push_back(&component);
}

void ObjectIndex::Retag(GameObject& object, std::string_view oldTag) {
    // Nothing is filed before joining; Add uses whatever tag the object has by then.
    if (object.order_ == 0) return;
    if (auto it = byTag_.find(oldTag); it != byTag_.end()) std::erase(it->second, &object);
    if (Kept(object.tag())) byTag_[object.tag()].push_back(&object);
}

void ObjectIndex::Purge() {
    // Emptied lists stay in place, because classSlot_ and the cached queries hold their positions.
    for (auto& members : byClass_) std::erase_if(members, [](const Component* c) { return !c->alive(); });
    for (auto& [tag, objects] : byTag_) std::erase_if(objects, [](const GameObject* o) { return !o->alive(); });
}

const std::vector<std::size_t>& ObjectIndex::Matches(std::type_index query, Probe probe) const {
    Query& q = queries_[query];
    for (; q.seen < byClass_.size(); ++q.seen) q.unknown.push_back(q.seen);
    // A class leaves unknown once a live member has been probed, match or not; with none alive it
    // waits for a later query.
    std::erase_if(q.unknown, [&](std::size_t slot) {
        const Component* sample = FirstAlive(byClass_[slot]);
        if (!sample) return false;
        if (probe(*sample)) q.matches.push_back(slot);
        return true;
    });
    return q.matches;
}

std::vector<Component*> ObjectIndex::Components(std::type_index query, Probe probe) const {
    std::vector<Component*> found;
    for (std::size_t slot : Matches(query, probe)) {
        for (Component* c : byClass_[slot]) {
            if (c->alive()) found.push_back(c);
        }
    }
    // Lists are joined class by class, so two matching classes can give orders 2, 7, 5; a single
    // class is often sorted already.
    if (!std::is_sorted(found.begin(), found.end(), Earlier)) std::sort(found.begin(), found.end(), Earlier);
    return found;
}

std::vector<GameObject*> ObjectIndex::WithTag(std::string_view tag) const {
    std::vector<GameObject*> found;
    if (auto it = byTag_.find(tag); it != byTag_.end()) {
        for (GameObject* o : it->second) {
            if (o->alive()) found.push_back(o);
        }
    }
    if (!std::is_sorted(found.begin(), found.end(), EarlierObject)) std::sort(found.begin(), found.end(), EarlierObject);
    return found;
}

}  // namespace busline
