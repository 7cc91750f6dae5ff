/*
 * Boards the roster and turns the trip toward the drop-off. MoveCharacter starts the agents; a
 * figure that has stepped into the container calls DoorClose, which queues OpenDoorAnim,
 * CloseDoorAnim and SittingAnim one after another, each delayed by the length of the animator
 * state playing when it is queued. SittingAnim counts finished sequences, and the one that matches
 * the slot count runs CompleteBoarding. The delayed steps take no arguments: they work from
 * currentPassenger and DoorIndex, which hold the latest boarder.
 */
#include "passengers/PassengersPickHandler.h"

#include "agents/NavMeshAgent.h"
#include "anim/Animator.h"
#include "core/Engine.h"
#include "core/World.h"
#include "frame/Progress.h"
#include "gameplay/GameplayController.h"
#include "gameplay/InfoDisplay.h"
#include "gameplay/LevelInfo.h"
#include "gameplay/Timer.h"
#include "hud/MinimapMarker.h"
#include "passengers/MoveCharacter.h"
#include "passengers/PassengersSitPositions.h"
#include "passengers/RandomCharactersController.h"
#include "passengers/TripLinks.h"

namespace busline {
namespace {

// Added once for a completed boarding, not once per rider.
constexpr int kBoardingXp = 100;
constexpr float kSeatedScale = 0.7f;
constexpr float kStepUpHeight = 0.1f;

}  // namespace

void PassengersPickHandler::Awake() { gpController = world().FindObjectOfType<GameplayController>(); }

void PassengersPickHandler::OnEnable() {
    if (ParkingController_Pick) ParkingController_Pick->SetActive(true);
}

void PassengersPickHandler::SetPassengers(GameObject* roster) {
    passengers = roster ? roster->GetComponent<RandomCharactersController>() : nullptr;
}

int PassengersPickHandler::SlotCount() const {
    return passengers ? static_cast<int>(passengers->Passengers.size()) : 0;
}

// The qualified name is needed because the member function MoveCharacter hides the class of that
// name in this scope. A slot out of range, an empty slot and a figure without the component all
// give null, so callers need one test.
busline::MoveCharacter* PassengersPickHandler::Walker(int slot) const {
    if (!passengers || slot < 0 || slot >= SlotCount()) return nullptr;
    const Ref<GameObject>& figure = passengers->Passengers[static_cast<size_t>(slot)];
    return figure ? figure->GetComponent<busline::MoveCharacter>() : nullptr;
}

void PassengersPickHandler::Log(const std::string& text, int value) const {
    world().engine().log().Info(text + std::to_string(value));
}

void PassengersPickHandler::MoveCharacter() {
    // The tally starts afresh, since SittingAnim compares it with the slot count for equality.
    count = 0;
    for (int i = 0; i < SlotCount(); ++i) {
        busline::MoveCharacter* walker = Walker(i);
        if (!walker) continue;
        walker->AgentSpeed = walker->speed;
        if (NavMeshAgent* agent = walker->agent()) agent->setEnabled(true);
    }
}

void PassengersPickHandler::DoorClose() {
    Log("Count: ", count);
    GameObject* container = gpController ? PassengerContainer(*gpController) : nullptr;
    for (int i = 0; i < SlotCount(); ++i) {
        busline::MoveCharacter* walker = Walker(i);
        // isPassengerDrop marks a rider already handled. With riders 0 and 2 aboard and 1 just in,
        // only slot 1 passes, so its sequence is queued once. The same flag later lets
        // MoveCharacter take the walk-out branch.
        if (!walker || walker->isPassengerDrop) continue;
        const Transform* parent = walker->transform().parent();
        if (!container || !parent || &parent->gameObject() != container) continue;
        // Set before the Invoke below, because CurrentAnimationLength uses it to choose the
        // animator.
        currentPassenger = i;
        if (NavMeshAgent* agent = walker->agent()) agent->setEnabled(false);
        DoorIndex = walker->CarSideIndex;
        Invoke("OpenDoorAnim", CurrentAnimationLength());
        walker->isPassengerDrop = true;
    }
}

float PassengersPickHandler::CurrentAnimationLength() const {
    busline::MoveCharacter* walker = Walker(currentPassenger);
    Animator* animator = walker ? walker->animator() : nullptr;
    // Without an animator the steps still follow one another, with a delay of 0.
    return animator ? animator->GetCurrentStateLength() : 0.0f;
}

void PassengersPickHandler::OpenDoorAnim() {
    Log(" open door anim ", count);
    if (busline::MoveCharacter* walker = Walker(currentPassenger)) walker->OpenDoor();
    Invoke("CloseDoorAnim", CurrentAnimationLength());
}

void PassengersPickHandler::CloseDoorAnim() {
    Log(" close door anim ", count);
    // Everyone steps up, those still outside and those already in alike.
    for (int i = 0; i < SlotCount(); ++i) {
        if (busline::MoveCharacter* walker = Walker(i)) {
            Transform& t = walker->transform();
            // This runs once per boarder: with three riders each figure is raised by 0.1 three
            // times, until SeatEveryone places those with a seat spot by position.
            t.setPosition(t.position() + Vec3{0.0f, kStepUpHeight, 0.0f});
        }
    }
    if (PassengersSitPositions* seats = gpController ? VehicleSeats(*gpController) : nullptr) seats->DoorClose(DoorIndex);
    Invoke("SittingAnim", CurrentAnimationLength());
}

void PassengersPickHandler::SittingAnim() {
    ++count;
    Log(" sitting anim ", count);
    if (count != SlotCount()) return;
    CompleteBoarding();
}

void PassengersPickHandler::CompleteBoarding() {
    Log(" last count check ", count);
    if (!gpController) return;
    SeatEveryone();
    if (gpController->info) {
        if (gpController->info->Happiness) gpController->info->Happiness->SetActive(true);
    }
    LevelInfo* level = CurrentLevel(*gpController);
    // True in these flags means still to do: from here the pick-up is done and the drop-off is
    // due. GameComplete in the drop handler turns both back.
    if (level) level->isPassengerPicked = false;
    if (gpController->info) gpController->info->Add_Xp(kBoardingXp);
    if (level) {
        level->isPassengerDropped = true;
        // Kept inside the level check because RevealDropOff dereferences CurrentLevel without
        // testing it.
        RevealDropOff();
    }
    RestoreVehicleFraming(*gpController);
    gpController->EnableOrDisableControls(true);
    gpController->EnableOrDisableParkingComponents();
    // The countdown belongs to the level the store names (the same one here).
    const int stored = Progress::SelectedLevel();
    // An index outside Levels starts no countdown; the rest of the boarding work has been done by
    // then.
    if (gpController->timer && stored >= 0 && stored < static_cast<int>(gpController->Levels.size()))
        gpController->timer->StartTimer(gpController->Levels[static_cast<size_t>(stored)].time);
}

void PassengersPickHandler::SeatEveryone() {
    PassengersSitPositions* seats = VehicleSeats(*gpController);
    if (!seats) return;
    seats->DoorClose();
    for (int i = 0; i < SlotCount(); ++i) {
        busline::MoveCharacter* walker = Walker(i);
        if (!walker) continue;
        if (i < static_cast<int>(seats->SitPositions.size()) && seats->SitPositions[static_cast<size_t>(i)])
            walker->transform().setPosition(seats->SitPositions[static_cast<size_t>(i)]->transform().position());
        walker->transform().setLocalScale({1.0f, 1.0f, 1.0f});
    }
    // Figures have local scale 1.0 and take their size from the parent, so those under this object
    // come to 1.0 * 0.7 = 0.7.
    if (seats->ParentVehicle) seats->ParentVehicle->transform().setLocalScale({kSeatedScale, kSeatedScale, kSeatedScale});
}

void PassengersPickHandler::RevealDropOff() {
    LevelInfo& level = *CurrentLevel(*gpController);
    // Hidden, not destroyed: the level comes round again after the last one.
    if (level.PickLocation_Map) level.PickLocation_Map->gameObject().SetActive(false);
    if (level.DropLocation_Map) level.DropLocation_Map->gameObject().SetActive(true);
    if (level.DropPoint) level.DropPoint->SetActive(true);
}

void PassengersPickHandler::Describe(TypeBuilder<PassengersPickHandler>& t) {
    using P = PassengersPickHandler;
    // The three Anim steps are also passed to Invoke as strings, so their Op names and the Invoke
    // calls have to stay the same.
    t.Field("gpController", &P::gpController)
        .Field("passengers", &P::passengers)
        .Field("ParkingController_Pick", &P::ParkingController_Pick)
        .Field("DoorIndex", &P::DoorIndex)
        .Field("currentPassenger", &P::currentPassenger)
        .Op("MoveCharacter", &P::MoveCharacter)
        .Op("DoorClose", &P::DoorClose)
        .Op("OpenDoorAnim", &P::OpenDoorAnim)
        .Op("CloseDoorAnim", &P::CloseDoorAnim)
        .Op("SittingAnim", &P::SittingAnim);
}

}  // namespace busline
