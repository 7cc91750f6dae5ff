/*
 * Owns the game objects and takes their components through their life: Adopt brings objects in,
 * EnableComponent wakes and enables, RunStarts starts, and the per-frame passes call what has
 * started. Destroy only queues; EndOfFrame carries it out through DestroyTree and then Compact.
 * Killed objects and components keep their memory until Compact, so code that holds raw pointers
 * during a pass checks alive() instead. Scheduled operations and routines belong to a component
 * and end when it is destroyed.
 */
#include "core/World.h"

#include <algorithm>

#include "core/Engine.h"
#include "core/TypeRegistry.h"

namespace busline {
namespace {
// Pre-order walk over an object and its descendants.
template <class F>
void ForEachInTree(GameObject& root, F&& f) {
    f(root);
    // Copy: a callback may re-parent or create children.
    const auto children = root.transform().children();
    for (Transform* child : children) ForEachInTree(child->gameObject(), f);
}

// A repeating operation that is far behind catches up, but not for ever.
constexpr int kMaxScheduledRunsPerFrame = 10000;
}  // namespace

World::World(Engine& engine) : engine_(engine) {}

World::~World() {
    // Tear down without lifecycle calls into a half-destroyed engine.
    scheduled_.clear();
    routines_.clear();
    // Drops the links between transforms first, as the objects are then freed without regard to
    // parent and child order.
    for (auto& o : objects_) o->transform_.children_.clear();
    objects_.clear();
}

GameObject& World::Create(std::string name, Transform* parent) {
    auto object = std::make_unique<GameObject>(std::move(name));
    // The new object keeps its local values and takes its place under the parent, before Adopt
    // wakes it, so Awake already sees the right parent.
    if (parent) object->transform().SetParent(parent, false);
    GameObject& ref = *object;
    std::vector<std::unique_ptr<GameObject>> tree;
    tree.push_back(std::move(object));
    Adopt(std::move(tree));
    return ref;
}

// Works in two passes: every object is owned and indexed before the first Awake runs, so an Awake
// can find the others of its batch.
void World::Adopt(std::vector<std::unique_ptr<GameObject>> objects) {
    std::vector<GameObject*> adopted;
    adopted.reserve(objects.size());
    for (auto& o : objects) {
        o->world_ = this;
        index_.Add(*o);
        for (auto& c : o->components_) index_.Add(*c);
        // Newest last: the list stays in creation order.
        if (o->phases_) phased_.push_back(o.get());
        adopted.push_back(o.get());
        objects_.push_back(std::move(o));
    }
    for (GameObject* o : adopted) {
        if (o->alive() && o->activeInHierarchy()) {
            // By index and with the size read each time, because Awake or OnEnable may add
            // components and move the array.
            for (std::size_t i = 0; i < o->components_.size(); ++i) EnableComponent(*o->components_[i]);
        }
    }
}

// Brings a component as far as its state allows, and may be called repeatedly: awoken_ lets Awake
// run once, and enableHooked_ pairs each OnEnable with one OnDisable.
void World::EnableComponent(Component& c) {
    if (!c.alive() || c.destroyed_) return;
    GameObject& o = c.gameObject();
    if (!o.world_ || !o.activeInHierarchy()) return;
    if (!c.awoken_) {
        // Flags are set before the hooks they guard, so a hook that leads back here does not run
        // twice.
        c.awoken_ = true;
        c.Awake();
    }
    // Tested again because Awake may have destroyed or disabled the component, or switched off its
    // object.
    if (c.alive() && c.enabled_ && !c.enableHooked_ && o.activeInHierarchy()) {
        c.enableHooked_ = true;
        // Start is put off until RunStarts. A component that has started once is not queued when
        // it is enabled again.
        if (!c.started_) startQueue_.emplace_back(c);
        c.OnEnable();
    }
}

void World::DisableComponent(Component& c) {
    if (!c.enableHooked_) return;
    c.enableHooked_ = false;
    c.OnDisable();
}

void World::Wake(GameObject& object) {
    ForEachInTree(object, [this](GameObject& o) {
        if (!o.alive() || !o.activeInHierarchy()) return;
        for (std::size_t i = 0; i < o.components_.size(); ++i) EnableComponent(*o.components_[i]);
    });
}

// No test for active objects is needed: DisableComponent does nothing for a component whose
// OnEnable has not run. Routines stop here, but scheduled operations stay.
void World::Sleep(GameObject& object) {
    ForEachInTree(object, [this](GameObject& o) {
        for (std::size_t i = 0; i < o.components_.size(); ++i) {
            Component& c = *o.components_[i];
            DisableComponent(c);
            StopRoutines(c);
        }
    });
}

void World::Destroy(GameObject& object, float delay) {
    if (!object.alive()) return;
    if (delay > 0.0f) {
        // With the clock at 10 and a delay of 2, the object goes in the first EndOfFrame at time
        // 12 or later. The Ref lets it die earlier by other means.
        delayedDestroy_.emplace_back(Ref<GameObject>(object), engine_.clock().time() + delay);
        return;
    }
    // Keeps an object that is destroyed twice in one frame from being queued twice.
    if (object.destroyPending_) return;
    object.destroyPending_ = true;
    pendingDestroy_.emplace_back(object);
}

void World::Destroy(Component& component) {
    if (!component.alive() || component.destroyed_) return;
    component.destroyed_ = true;
    pendingComponentDestroy_.emplace_back(component);
}

void World::DestroyImmediate(GameObject& object) {
    if (object.alive()) DestroyTree(object);
}

// Marks the root, because DestroySceneObjects looks at roots only; the whole tree is therefore
// kept.
void World::DontDestroyOnLoad(GameObject& object) { object.transform().root().gameObject().persistent_ = true; }

void World::DestroySceneObjects() {
    // Roots are gathered first, since OnDestroy may create objects and so change objects_ during
    // the loop.
    std::vector<GameObject*> roots;
    for (auto& o : objects_) {
        if (o->alive() && !o->transform().parent() && !o->persistent_) roots.push_back(o.get());
    }
    for (GameObject* r : roots) {
        // An earlier root's OnDestroy may have destroyed this one already.
        if (r->alive()) DestroyTree(*r);
    }
    Compact();
}

// The order matters: OnDisable first, then OnDestroy while the whole tree is still alive and
// linked, and only then the detaching and killing. Memory is left for Compact to free.
void World::DestroyTree(GameObject& object) {
    if (object.activeInHierarchy()) Sleep(object);
    std::vector<GameObject*> tree;
    ForEachInTree(object, [&tree](GameObject& o) { tree.push_back(&o); });
    for (GameObject* o : tree) {
        for (std::size_t i = 0; i < o->components_.size(); ++i) {
            Component& c = *o->components_[i];
            if (!c.alive()) continue;
            CancelAll(c);
            StopRoutines(c);
            // A component that never woke gets no OnDestroy, so the call always has an Awake
            // before it.
            if (c.awoken_) c.OnDestroy();
        }
    }
    object.transform().DetachFromParent();
    for (GameObject* o : tree) {
        for (auto& c : o->components_) c->Kill();
        o->Kill();
    }
    needsCompaction_ = true;
}

GameObject* World::Find(std::string_view name) const {
    // A path "a/b" names a root and a descendant.
    const auto slash = name.find('/');
    // Without a slash, substr up to npos gives the whole name.
    const std::string_view rootName = name.substr(0, slash);
    for (const auto& o : objects_) {
        if (!o->alive() || !o->activeInHierarchy()) continue;
        if (slash == std::string_view::npos) {
            if (o->name() == name) return o.get();
        } else if (!o->transform().parent() && o->name() == rootName) {
            Transform* t = o->transform().Find(name.substr(slash + 1));
            // An inactive match does not end the search; a later root of the same name may still
            // have an active one.
            if (t && t->gameObject().activeInHierarchy()) return &t->gameObject();
        }
    }
    return nullptr;
}

GameObject* World::FindWithTag(std::string_view tag) const {
    // Tags the index does not keep are found by going through all objects, which costs more as the
    // world grows.
    if (!ObjectIndex::Kept(tag)) {
        for (const auto& o : objects_) {
            if (o->alive() && o->tag() == tag && o->activeInHierarchy()) return o.get();
        }
        return nullptr;
    }
    for (GameObject* o : index_.WithTag(tag)) {
        if (o->activeInHierarchy()) return o;
    }
    return nullptr;
}

std::vector<GameObject*> World::FindGameObjectsWithTag(std::string_view tag) const {
    std::vector<GameObject*> found;
    if (!ObjectIndex::Kept(tag)) {
        for (const auto& o : objects_) {
            if (o->alive() && o->tag() == tag && o->activeInHierarchy()) found.push_back(o.get());
        }
        return found;
    }
    for (GameObject* o : index_.WithTag(tag)) {
        if (o->activeInHierarchy()) found.push_back(o);
    }
    return found;
}

std::size_t World::objectCount() const {
    return static_cast<std::size_t>(std::count_if(objects_.begin(), objects_.end(), [](const auto& o) { return o->alive(); }));
}

// Calls f on the started, enabled components that override the given phase, in creation order of
// their objects. The callback may create, disable or destroy, hence the indexes in place of
// iterators and the repeated alive() tests.
template <class F>
void World::ForEachStartedComponent(PhaseMask phase, F&& f) {
    // Done before the pass, because an insert in the middle of phased_ during the loop would shift
    // objects and make one run twice.
    MergeNewlyPhased();
    // Objects created during the pass wait for the next one.
    const std::size_t objectCount = phased_.size();
    for (std::size_t i = 0; i < objectCount; ++i) {
        GameObject& o = *phased_[i];
        if (!o.alive()) continue;
        // An object's mask is the union of its components' masks, so one look passes over objects
        // with nothing to do in this phase.
        if (!(o.phases_ & phase) || !o.activeInHierarchy()) continue;
        // Fixed here, so components added by a callback wait for the next pass.
        const std::size_t componentCount = o.components_.size();
        for (std::size_t k = 0; k < componentCount && o.alive(); ++k) {
            Component& c = *o.components_[k];
            if (c.alive() && c.enabled_ && c.enableHooked_ && c.started_ && (c.type_->phases & phase)) f(c);
        }
    }
}

void World::MergeNewlyPhased() {
    if (newlyPhased_.empty()) return;
    for (GameObject* o : std::exchange(newlyPhased_, {})) {
        if (!o->alive()) continue;
        // phased_ is sorted by order_. With 2, 5, 9 in it, an object of order 7 goes in before 9.
        auto at = std::lower_bound(phased_.begin(), phased_.end(), o, [](const GameObject* a, const GameObject* b) { return a->order_ < b->order_; });
        // An object that is already there is not added again; twice in the list would mean two
        // calls per pass.
        if (at == phased_.end() || *at != o) phased_.insert(at, o);
    }
}

void World::RunStarts() {
    // Starts may enable more components; those start in this pass too.
    while (!startQueue_.empty()) {
        auto queue = std::exchange(startQueue_, {});
        for (auto& ref : queue) {
            Component* c = ref.get();
            // A component disabled before its start is dropped here and queued again by its next
            // enable. If that leaves it in the queue twice, started_ stops the second.
            if (!c || c->started_ || !c->enableHooked_ || !c->isActiveAndEnabled()) continue;
            c->started_ = true;
            c->Start();
        }
    }
}

void World::FixedUpdate() {
    ForEachStartedComponent(kFixedUpdatePhase, [](Component& c) { c.FixedUpdate(); });
}

void World::Update() {
    ForEachStartedComponent(kUpdatePhase, [](Component& c) { c.Update(); });
}

void World::LateUpdate() {
    ForEachStartedComponent(kLateUpdatePhase, [](Component& c) { c.LateUpdate(); });
}

// With the clock at 10, a delay of 0.5 and a rate of 2, the runs fall due at 10.5, 12.5, 14.5 and
// so on. A negative rate means a single run and a negative delay counts as 0.
void World::Schedule(Component& target, std::string_view operation, float delay, float rate) {
    if (!target.type().FindOperation(operation)) {
        engine_.log().Error("Invoke: " + target.typeName() + " has no operation \"" + std::string(operation) + "\"");
        return;
    }
    const double now = engine_.clock().time();
    scheduled_.push_back({Ref<Component>(target), std::string(operation), now + std::max(0.0f, delay),
                          rate < 0.0f ? -1.0 : static_cast<double>(rate), nextSequence_++});
}

void World::Cancel(const Component& target, std::string_view operation) {
    std::erase_if(scheduled_, [&](const ScheduledOp& s) { return s.target.get() == &target && s.operation == operation; });
}

void World::CancelAll(const Component& target) {
    std::erase_if(scheduled_, [&](const ScheduledOp& s) { return s.target.get() == &target; });
}

bool World::IsScheduled(const Component& target, std::string_view operation) const {
    return std::any_of(scheduled_.begin(), scheduled_.end(),
                       [&](const ScheduledOp& s) { return s.target.get() == &target && s.operation == operation; });
}

bool World::IsScheduled(const Component& target) const {
    return std::any_of(scheduled_.begin(), scheduled_.end(), [&](const ScheduledOp& s) { return s.target.get() == &target; });
}

void World::RunOperation(Component& target, const std::string& operation) {
    if (const Operation* op = target.type().FindOperation(operation)) op->call(target, OpArg{});
}

// Runs what is due, earliest first, with ties in order of scheduling. The list is searched anew
// for each run, because an operation may schedule or cancel others. Whatever the cap leaves over
// stays due for the next call.
void World::RunScheduled() {
    const double now = engine_.clock().time();
    for (int runs = 0; runs < kMaxScheduledRunsPerFrame; ++runs) {
        std::erase_if(scheduled_, [](const ScheduledOp& s) { return !s.target; });
        auto next = std::min_element(scheduled_.begin(), scheduled_.end(), [](const ScheduledOp& a, const ScheduledOp& b) {
            return a.due != b.due ? a.due < b.due : a.sequence < b.sequence;
        });
        if (next == scheduled_.end() || next->due > now) return;
        // Copied out, since the entry may be erased just below or moved by the operation itself.
        Ref<Component> target = next->target;
        const std::string operation = next->operation;
        if (next->rate < 0.0) {
            scheduled_.erase(next);
        } else {
            // A zero rate repeats once per frame, not endlessly within one.
            next->due = next->rate > 0.0 ? next->due + next->rate : now + 1e-9;
            next->sequence = nextSequence_++;
        }
        // Called last, when the entry is already gone or moved on, so an operation can cancel its
        // own repeats.
        RunOperation(*target, operation);
    }
}

// Returns 0 when there is nothing to run or the owner is dead. A routine that fails in its first
// step still returns its id, though it has been stopped.
RoutineId World::StartRoutine(Component& owner, Routine routine) {
    if (!routine.valid() || !owner.alive()) return 0;
    auto entry = std::make_unique<RoutineEntry>();
    entry->id = nextRoutineId_++;
    entry->owner = &owner;
    entry->routine = std::move(routine);
    const RoutineId id = entry->id;
    // Stays valid if the routine starts others and routines_ grows, because each entry is
    // allocated on its own.
    RoutineEntry& ref = *entry;
    routines_.push_back(std::move(entry));
    // A routine runs at once up to its first wait, as a call would.
    try {
        ref.routine.Resume();
    } catch (const std::exception& e) {
        ReportRoutineFailure(owner, e);
        StopRoutine(id);
    }
    return id;
}

void World::StopRoutine(RoutineId id) {
    for (auto& r : routines_) {
        // Only the owner is cleared. The entry must not be freed here, since a routine may be
        // stopping itself from inside Resume; RunRoutines removes it later.
        if (r && r->id == id) r->owner.reset();
    }
}

void World::StopRoutines(const Component& owner) {
    for (auto& r : routines_) {
        if (r && r->owner.get() == &owner) r->owner.reset();
    }
}

void World::ReportRoutineFailure(const Component& owner, const std::exception& e) {
    engine_.log().Error("Routine of " + owner.typeName() + " on \"" + owner.gameObject().name() + "\" failed: " + e.what());
}

void World::RunRoutines() {
    // Routines started during the pass have already run to their first wait, so they are left for
    // the next pass.
    const std::size_t count = routines_.size();
    for (std::size_t i = 0; i < count; ++i) {
        RoutineEntry& r = *routines_[i];
        Component* owner = r.owner.get();
        if (!owner || r.routine.done() || !r.routine.ReadyToResume()) continue;
        try {
            r.routine.Resume();
        } catch (const std::exception& e) {
            ReportRoutineFailure(*owner, e);
            // One failing routine is ended and logged; the others still run.
            r.owner.reset();
        }
    }
    std::erase_if(routines_, [](const auto& r) { return !r->owner || r->routine.done(); });
}

void World::EndOfFrame() {
    const double now = engine_.clock().time();
    for (auto& [object, due] : delayedDestroy_) {
        if (object && due <= now) Destroy(*object);
    }
    std::erase_if(delayedDestroy_, [now](const auto& d) { return !d.first || d.second <= now; });

    // Destroys requested while destroying run in the same pass.
    for (std::size_t i = 0; i < pendingComponentDestroy_.size(); ++i) {
        Component* c = pendingComponentDestroy_[i].get();
        if (!c) continue;
        DisableComponent(*c);
        CancelAll(*c);
        StopRoutines(*c);
        if (c->awoken_) c->OnDestroy();
        c->Kill();
        needsCompaction_ = true;
    }
    pendingComponentDestroy_.clear();
    for (std::size_t i = 0; i < pendingDestroy_.size(); ++i) {
        if (GameObject* o = pendingDestroy_[i].get()) DestroyTree(*o);
    }
    pendingDestroy_.clear();
    Compact();
}

void World::Compact() {
    if (!needsCompaction_) return;
    needsCompaction_ = false;
    // Purged first, while the dead objects it may still point to have not been freed.
    index_.Purge();
    for (auto& o : objects_) {
        if (!o->alive()) continue;
        std::erase_if(o->components_, [](const auto& c) { return !c->alive(); });
        // Worked out again from the components that are left, as the removed one may have been the
        // only one using a phase.
        o->phases_ = 0;
        for (const auto& c : o->components_) o->phases_ |= c->type_->phases;
    }
    std::erase_if(objects_, [](const auto& o) { return !o->alive(); });
    // Both lists hold raw pointers to objects just freed. The rebuild below takes in every object
    // with phases, so nothing waiting to be merged is lost.
    newlyPhased_.clear();
    phased_.clear();
    for (const auto& o : objects_) {
        if (o->phases_) phased_.push_back(o.get());
    }
}

}  // namespace busline
