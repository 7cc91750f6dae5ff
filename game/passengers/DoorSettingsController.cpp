/*
 * Records which door a passenger uses: when an object tagged "Passenger" enters, this trigger's
 * `DoorIndex` is copied to the current level's pick handler. Each entry overwrites the one before,
 * so the latest door counts.
 */
#include "passengers/DoorSettingsController.h"

#include "bodies/Collider.h"
#include "core/Engine.h"
#include "core/GameObject.h"
#include "core/World.h"
#include "gameplay/GameplayController.h"
#include "gameplay/LevelInfo.h"
#include "passengers/PassengersPickHandler.h"
#include "passengers/TripLinks.h"

namespace busline {

void DoorSettingsController::Awake() { gpController = world().FindObjectOfType<GameplayController>(); }

void DoorSettingsController::OnTriggerEnter(Collider& other) {
    if (!other.gameObject().CompareTag("Passenger")) return;
    world().engine().log().Info("Trigger Entered");
    if (!gpController) return;
    // Level and handler are fetched on each entry and not kept; if either is missing, nothing is
    // recorded.
    if (LevelInfo* level = CurrentLevel(*gpController); level) {
        if (auto* handler = level->pickHandler()) handler->DoorIndex = DoorIndex;
    }
}

void DoorSettingsController::Describe(TypeBuilder<DoorSettingsController>& t) {
    t.Field("DoorIndex", &DoorSettingsController::DoorIndex).Field("gpController", &DoorSettingsController::gpController);
}

}  // namespace busline
