/*
 * Finds the gameplay hub and the driving controls for a replay and caches them. Every query goes
 * through Find first, which searches again when the hub has gone or, after a failed search, when
 * the active scene's name changes.
 */
#include "gameplay/ReplayHub.h"

#include "core/Engine.h"
#include "core/GameObject.h"
#include "gameplay/GameplayController.h"
#include "vehicle/DrivingControls.h"

namespace busline {

std::string ReplayHub::PathOf(const GameObject& object) {
    std::string path = object.name();
    // Walks up the parents and puts each name in front: "Button" becomes "Child/Button", then
    // "Root/Child/Button".
    for (const Transform* t = object.transform().parent(); t; t = t->parent()) path = t->gameObject().name() + "/" + path;
    return path;
}

void ReplayHub::Find() {
    // Gone with its scene: look again in the next one.
    if (found_ && !hub_) searched_ = found_ = false;
    const std::string& scene = engine_.scenes().activeSceneName();
    // A failed search is remembered by scene name, so a scene without a hub is not searched on
    // every call.
    if (found_ || (searched_ && searchedIn_ == scene)) return;
    searched_ = true;
    searchedIn_ = scene;
    hub_ = engine_.world().FindObjectOfType<GameplayController>();
    found_ = hub_ != nullptr;
    controls_.clear();
    if (!found_) return;
    for (DrivingControls* c : engine_.world().FindObjectsOfType<DrivingControls>(true)) controls_.emplace_back(c);
}

GameplayController* ReplayHub::hub() {
    Find();
    return hub_.get();
}

CarController* ReplayHub::car() {
    GameplayController* hub = this->hub();
    return hub ? hub->currentCar() : nullptr;
}

std::vector<DrivingControls*> ReplayHub::drivingControls() {
    Find();
    std::vector<DrivingControls*> out;
    for (const auto& c : controls_) {
        // Controls destroyed since the search are left out.
        if (c) out.push_back(c.get());
    }
    return out;
}

}  // namespace busline
