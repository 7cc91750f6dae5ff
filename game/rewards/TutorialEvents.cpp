/*
 * Watches the running trip and completes the tutorial's active step once its event holds. Update()
 * takes the step number from the tutorial, looks up the event name at the same index and asks
 * Happened(). That answer is worked out from the vehicle, the level and the stored progress at
 * that moment, so Events must follow the order of the tutorial's steps.
 */
#include "rewards/TutorialEvents.h"

#include "core/Engine.h"
#include "core/GameObject.h"
#include "frame/Progress.h"
#include "gameplay/GameplayController.h"
#include "passengers/ParkingController.h"
#include "passengers/PassengersDropHandler.h"
#include "passengers/PassengersPickHandler.h"
#include "rewards/TutorialManager.h"
#include "vehicle/CarController.h"
#include "vehicle/EnterExitVehicle.h"

namespace busline {
namespace {
bool Shown(const Ref<GameObject>& object) { return object && object->activeInHierarchy(); }
}  // namespace

void TutorialEvents::Start() {
    hub_ = world().FindObjectOfType<GameplayController>();
    // Remembered so that "DroppedOff" can tell when the selected level has changed.
    startLevel_ = Progress::SelectedLevel();
    // A tutorial set in the scene wins; otherwise the one on this object is used.
    if (!tutorial) tutorial = gameObject().GetComponent<TutorialManager>();
}

// Null when there is no hub, level, pick handler or zone object, so callers must check.
ParkingController* TutorialEvents::PickZone() const {
    LevelInfo* level = hub_ ? hub_->selectedLevelInfo() : nullptr;
    auto* pick = level ? level->pickHandler() : nullptr;
    return pick && pick->ParkingController_Pick ? pick->ParkingController_Pick->GetComponent<ParkingController>() : nullptr;
}

GameObject* TutorialEvents::DropZone() const {
    LevelInfo* level = hub_ ? hub_->selectedLevelInfo() : nullptr;
    auto* drop = level ? level->dropHandler() : nullptr;
    return drop ? drop->ParkingController_Drop.get() : nullptr;
}

// Several tests also accept a later stage of the trip, so a step still completes if its own moment
// was missed: "AtDoor" holds once the player is seated. An unknown name, or a missing hub, gives
// false.
bool TutorialEvents::Happened(const std::string& event) const {
    if (!hub_) return false;
    const CarController* car = hub_->currentCar();
    const auto* seat = hub_->currentVehicle ? hub_->currentVehicle->GetComponent<EnterExitVehicle>() : nullptr;
    const bool seated = seat && seat->playerInside;
    LevelInfo* level = hub_->selectedLevelInfo();
    // The flag reads "passengers still to pick up".
    const bool boarded = level && !level->isPassengerPicked;
    if (event == "AtDoor") return Shown(hub_->Vehicle_DoorButton) || seated;
    if (event == "DoorOpened") return hub_->IsInvoking("CloseDriverVehicleDoor") || seated;
    if (event == "Seated") return seated;
    if (event == "EngineStarted") return hub_->isEngineRunning();
    if (event == "AtStop") {
        const ParkingController* zone = PickZone();
        // Any one is enough: the zone is timing the stop, the bus is already frozen, or the
        // passengers are aboard.
        return (zone && zone->timing()) || (car && car->frozen()) || boarded;
    }
    if (event == "Parked") return (car && car->frozen()) || boarded;
    if (event == "Boarded") return boarded;
    // Boarding arms the drop-off's zone; the zone closes when the bus has
    // parked in it and the passengers start to get off (a service bay that
    // freezes the bus on the way leaves it armed).
    if (event == "AtDropOff") {
        const GameObject* zone = DropZone();
        // Needs boarded as well, because a zone that has not been armed yet may be inactive too.
        // activeSelf() looks at the zone's own switch, so a hidden parent does not count as
        // closed.
        return boarded && zone && !zone->activeSelf();
    }
    // The trip is done once the next level is chosen.
    if (event == "DroppedOff") return Progress::SelectedLevel() != startLevel_;
    return false;
}

void TutorialEvents::Update() {
    if (!tutorial || tutorial->finished()) return;
    const int step = tutorial->CurrentHelpToShowShownIndex;
    // A step with no matching entry in Events is not completed from here.
    if (step < 0 || step >= static_cast<int>(Events.size())) return;
    // Completes at most one step per frame; if the next event already holds, that step follows on
    // a later Update().
    if (Happened(Events[static_cast<std::size_t>(step)])) tutorial->TutorialHelpDidCompleted(step);
}

void TutorialEvents::Describe(TypeBuilder<TutorialEvents>& t) {
    t.Field("tutorial", &TutorialEvents::tutorial).Field("Events", &TutorialEvents::Events);
}

}  // namespace busline
