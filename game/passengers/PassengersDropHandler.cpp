/*
 * Runs the drop-off in delayed steps. DoorOpen opens the bus and schedules
 * MovePassengersToDestination, which moves figures to the door spots and starts their agents. A
 * figure that arrives calls DoorClose through its MoveCharacter, and the call that finds the whole
 * roster under the crowd stops the clock, adds the coins and schedules GameComplete. That last
 * step removes the crowd, resets the level's flags and ends the level. A figure's parent is the
 * shared state that says whether it is out.
 */
#include "passengers/PassengersDropHandler.h"

#include "agents/NavMeshAgent.h"
#include "core/Engine.h"
#include "core/World.h"
#include "frame/CoinsController.h"
#include "gameplay/GameplayController.h"
#include "gameplay/LevelInfo.h"
#include "gameplay/Timer.h"
#include "hud/MinimapMarker.h"
#include "passengers/MoveCharacter.h"
#include "passengers/PassengersSitPositions.h"
#include "passengers/RandomCharactersController.h"
#include "passengers/TripLinks.h"

namespace busline {
namespace {

// Gap between telling the doors to open and moving the figures out.
constexpr float kWalkOutDelay = 1.0f;
constexpr float kCloseTripDelay = 1.0f;

}  // namespace

void PassengersDropHandler::OnEnable() {
    if (!firstEnableDone_) {
        firstEnableDone_ = true;
        gpController = world().FindObjectOfType<GameplayController>();
    }
    // Done on every enable, not just the first: the zone switches itself off once the bus has
    // parked.
    if (ParkingController_Drop) ParkingController_Drop->SetActive(true);
}

void PassengersDropHandler::SetPassengers(GameObject* roster) {
    passengers = roster ? roster->GetComponent<RandomCharactersController>() : nullptr;
}

int PassengersDropHandler::SlotCount() const {
    return passengers ? static_cast<int>(passengers->Passengers.size()) : 0;
}

void PassengersDropHandler::ShowBlackOut() {
    if (gpController && gpController->BlackOut) gpController->BlackOut->SetActive(true);
}

void PassengersDropHandler::DoorOpen() {
    if (gpController) {
        // Full size before anyone walks out; boarding ended by shrinking the seats' ParentVehicle
        // to 0.7.
        if (GameObject* container = PassengerContainer(*gpController))
            container->transform().setLocalScale({1.0f, 1.0f, 1.0f});
        if (PassengersSitPositions* seats = VehicleSeats(*gpController)) seats->DoorOpen();
    }
    Invoke("MovePassengersToDestination", kWalkOutDelay);
}

void PassengersDropHandler::MovePassengersToDestination() {
    ShowBlackOut();
    for (int i = 0; i < SlotCount(); ++i) {
        const Ref<GameObject>& figure = passengers->Passengers[static_cast<size_t>(i)];
        auto* walker = figure ? figure->GetComponent<MoveCharacter>() : nullptr;
        if (!walker) continue;
        // Slot i walks to DropPositions[i]. Without an entry the error is logged, but the figure
        // is still started with whatever target it had.
        if (i < static_cast<int>(DropPositions.size()) && DropPositions[static_cast<size_t>(i)])
            walker->DestinationPosition = &DropPositions[static_cast<size_t>(i)]->transform();
        else
            world().engine().log().Error("PassengersDropHandler " + gameObject().name() + ": no DropPositions entry " +
                                         std::to_string(i));
        // Arrival at the bus left AgentSpeed at 0, so the walking speed has to be put back.
        walker->AgentSpeed = walker->speed;
        // Out through the door first: a seat inside the bus is off the
        // walkable ground, and an agent started there could not move.
        PassengersSitPositions* seats = gpController ? VehicleSeats(*gpController) : nullptr;
        if (seats && i < static_cast<int>(seats->Positions.size()) && seats->Positions[static_cast<size_t>(i)])
            figure->transform().setPosition(seats->Positions[static_cast<size_t>(i)]->transform().position());
        if (NavMeshAgent* agent = walker->agent()) agent->setEnabled(true);
    }
}

void PassengersDropHandler::DoorClose() {
    if (!passengers) return;
    GameObject& crowd = passengers->gameObject();
    int out = 0;
    // Recounted from the parents on each call, with no running tally. With three riders stepping
    // out in turn, the first two calls give 1 and 2 and return; the third gives 3 and closes the
    // trip.
    for (int i = 0; i < SlotCount(); ++i) {
        const Ref<GameObject>& figure = passengers->Passengers[static_cast<size_t>(i)];
        if (!figure) continue;
        const Transform* parent = figure->transform().parent();
        if (!parent || &parent->gameObject() != &crowd) continue;
        // MoveCharacter's Update acts only on an enabled agent, so this keeps the figure from
        // reporting another arrival.
        if (auto* agent = figure->GetComponent<NavMeshAgent>()) agent->setEnabled(false);
        ++out;
    }
    if (out != SlotCount() || !gpController) return;
    if (PassengersSitPositions* seats = VehicleSeats(*gpController)) seats->DoorClose();
    // The trip is done: the clock stops with what was left.
    if (gpController->timer) gpController->timer->StopTimer();
    if (LevelInfo* level = CurrentLevel(*gpController); level && gpController->coins)
        gpController->coins->Add_Coins(level->CashReward);
    Invoke("GameComplete", kCloseTripDelay);
}

void PassengersDropHandler::GameComplete() {
    world().engine().log().Info("GameComplete on passenger drop");
    ShowBlackOut();
    if (passengers) world().Destroy(passengers->gameObject());
    if (gpController) {
        if (LevelInfo* level = CurrentLevel(*gpController)) {
            if (level->DropLocation_Map) level->DropLocation_Map->gameObject().SetActive(false);
            // Back to pick-up pending, so the level can be played again in this scene.
            level->isPassengerPicked = true;
            level->isPassengerDropped = false;
        }
        RestoreVehicleFraming(*gpController);
        gpController->EnableOrDisableControls(true);
        // The player sees the result; the complete screen's Next goes on from here.
        gpController->LevelComplete();
    }
}

void PassengersDropHandler::Describe(TypeBuilder<PassengersDropHandler>& t) {
    using P = PassengersDropHandler;
    // MovePassengersToDestination and GameComplete are also passed to Invoke as strings, so a
    // rename has to change the Op name and the Invoke call together.
    t.Field("DropPositions", &P::DropPositions)
        .Field("gpController", &P::gpController)
        .Field("passengers", &P::passengers)
        .Field("ParkingController_Drop", &P::ParkingController_Drop)
        .Op("DoorOpen", &P::DoorOpen)
        .Op("DoorClose", &P::DoorClose)
        .Op("MovePassengersToDestination", &P::MovePassengersToDestination)
        .Op("GameComplete", &P::GameComplete);
}

}  // namespace busline
