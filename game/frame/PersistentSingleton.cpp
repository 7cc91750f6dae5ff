/*
 * Awake claims the role if no live instance holds it, and otherwise destroys its own object.
 * Instance returns the holder or falls back to a search and then to creation.
 */
#include "frame/PersistentSingleton.h"

#include "core/Engine.h"

namespace busline {

PersistentSingleton* PersistentSingleton::FindInstance(World& world) {
    for (PersistentSingleton* s : world.FindObjectsOfType<PersistentSingleton>(true)) {
        // An object awaiting destruction does not count, so a successor can take over at once.
        if (s->isInstance_ && !s->gameObject().destroyPending()) return s;
    }
    return nullptr;
}

void PersistentSingleton::Awake() {
    if (FindInstance(world())) {
        world().Destroy(gameObject());
        return;
    }
    world().engine().log().Info(kFirstCreationLine);
    isInstance_ = true;
    world().DontDestroyOnLoad(gameObject());
}

PersistentSingleton& PersistentSingleton::Instance() {
    World& world = Engine::Current().world();
    if (PersistentSingleton* existing = FindInstance(world)) return *existing;
    // Catches a component not yet flagged, such as one whose Awake has not run.
    if (auto* inScene = world.FindObjectOfType<PersistentSingleton>(true); inScene && !inScene->gameObject().destroyPending()) {
        return *inScene;
    }
    GameObject& object = world.Create(kTypeName);
    return object.AddComponent<PersistentSingleton>();
}

}  // namespace busline
