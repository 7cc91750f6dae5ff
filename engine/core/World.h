#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/GameObject.h"
#include "core/ObjectIndex.h"
#include "core/Routine.h"

namespace busline {

class Engine;

// Owns the scene objects and drives their lifecycle. Per frame, in order:
//   starts, fixed steps (FixedUpdate, physics, contacts), starts, Update,
//   scheduled operations, routines, LateUpdate, end of frame (destroys).
// Awake runs once, when an object is first active in the hierarchy; OnEnable
// each time a component becomes enabled and active; Start before the
// component's first update; a destroy takes effect at the end of the frame.
class World {
public:
    explicit World(Engine& engine);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    Engine& engine() const { return engine_; }

    GameObject& Create(std::string name, Transform* parent = nullptr);
    // Takes a freshly built tree (every object of it, parents before children)
    // and brings the active part to life.
    void Adopt(std::vector<std::unique_ptr<GameObject>> objects);

    void Destroy(GameObject& object, float delay = 0.0f);
    void Destroy(Component& component);
    void DestroyImmediate(GameObject& object);
    void DontDestroyOnLoad(GameObject& object);
    // Destroys every object not kept across loads, at once.
    void DestroySceneObjects();

    GameObject* Find(std::string_view name) const;
    GameObject* FindWithTag(std::string_view tag) const;
    std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;
    std::size_t objectCount() const;
    template <class F>
    void ForEachObject(F&& f) const {
        for (const auto& o : objects_) {
            if (o->alive()) f(*o);
        }
    }

    // Frame phases, called by the engine.
    void RunStarts();
    void FixedUpdate();
    void Update();
    void RunScheduled();
    void RunRoutines();
    void LateUpdate();
    void EndOfFrame();

    // Scheduling and routines on behalf of components.
    void Schedule(Component& target, std::string_view operation, float delay, float rate);
    void Cancel(const Component& target, std::string_view operation);
    void CancelAll(const Component& target);
    bool IsScheduled(const Component& target, std::string_view operation) const;
    bool IsScheduled(const Component& target) const;
    RoutineId StartRoutine(Component& owner, Routine routine);
    void StopRoutine(RoutineId id);
    void StopRoutines(const Component& owner);

    // Index upkeep, called by GameObject.
    void Index(Component& component) { index_.Add(component); }
    void Retag(GameObject& object, std::string_view oldTag) { index_.Retag(object, oldTag); }
    // An object already in the world got its first per-frame hook.
    void NowPhased(GameObject& object) { newlyPhased_.push_back(&object); }

    // Lifecycle transitions, called by GameObject and Component.
    void Wake(GameObject& object);
    void Sleep(GameObject& object);
    void EnableComponent(Component& component);
    void DisableComponent(Component& component);

private:
    struct ScheduledOp {
        Ref<Component> target;
        std::string operation;
        double due = 0.0;
        double rate = -1.0;  // negative: once
        std::uint64_t sequence = 0;
    };
    struct RoutineEntry {
        RoutineId id = 0;
        Ref<Component> owner;
        Routine routine;
    };

    template <class T>
    static bool IsA(const Component& c) {
        return dynamic_cast<const T*>(&c) != nullptr;
    }
    template <class F>
    void ForEachStartedComponent(PhaseMask phase, F&& f);
    void DestroyTree(GameObject& object);
    void RunOperation(Component& target, const std::string& operation);
    void ReportRoutineFailure(const Component& owner, const std::exception& e);
    void Compact();
    void MergeNewlyPhased();

    Engine& engine_;
    std::vector<std::unique_ptr<GameObject>> objects_;
    ObjectIndex index_;
    // The objects with a per-frame hook, in creation order: the phases walk
    // these, not the scenery.
    std::vector<GameObject*> phased_;
    std::vector<GameObject*> newlyPhased_;
    std::vector<Ref<GameObject>> pendingDestroy_;
    std::vector<std::pair<Ref<GameObject>, double>> delayedDestroy_;
    std::vector<Ref<Component>> pendingComponentDestroy_;
    std::vector<Ref<Component>> startQueue_;
    std::vector<ScheduledOp> scheduled_;
    std::vector<std::unique_ptr<RoutineEntry>> routines_;
    std::uint64_t nextSequence_ = 0;
    RoutineId nextRoutineId_ = 1;
    bool needsCompaction_ = false;
};

template <class T>
T* World::FindObjectOfType(bool includeInactive) const {
    for (Component* c : index_.Components(typeid(T), &IsA<T>)) {
        if (includeInactive || c->gameObject().activeInHierarchy()) return dynamic_cast<T*>(c);
    }
    return nullptr;
}

template <class T>
std::vector<T*> World::FindObjectsOfType(bool includeInactive) const {
    std::vector<T*> found;
    for (Component* c : index_.Components(typeid(T), &IsA<T>)) {
        if (includeInactive || c->gameObject().activeInHierarchy()) found.push_back(dynamic_cast<T*>(c));
    }
    return found;
}

}  // namespace busline
