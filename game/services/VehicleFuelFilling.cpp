/*
 * Serves one bus at a time through a chain of timers and arrival reports. Entry checks the money
 * and the tank and starts the countdown; OnParked holds the bus and sends the attendant; his
 * arrival, or StaffLate if he takes too long, runs StartProcess. That schedules the payment and
 * then FuelFill, which fills the tank, sends him back and frees the bus. The flag working_ keeps a
 * second report in the same visit from scheduling both again.
 */
#include "services/VehicleFuelFilling.h"

#include "agents/NavMeshAgent.h"
#include "anim/Animator.h"
#include "bodies/Collider.h"
#include "core/Engine.h"
#include "core/World.h"
#include "gameplay/GameplayController.h"
#include "passengers/CharacterWalk.h"
#include "services/FuelConsumption.h"
#include "ui/Slider.h"

namespace busline {

// The attendant reports his arrival here.
void VehicleFuelFilling::Start() {
    // An arrival target that was set beforehand is kept.
    if (auto* walker = Worker ? Worker->GetComponent<CharacterWalk>() : nullptr; walker && !walker->AfterReachingDestination)
        walker->AfterReachingDestination = &gameObject();
}

void VehicleFuelFilling::OnTriggerEnter(Collider& other) {
    // Hidden markings mean that a visit is under way, so a further entry by the bus is ignored and
    // cannot restart the countdown.
    if (!other.gameObject().CompareTag("Player") || !markingsShown() || !gpController) return;
    ShowBar(FuelBar, gpController->Fuel.get());
    // The money comes first: a driver who cannot pay is told so even when full.
    if (!CanPay(FuelPrice)) return Alert(kShortOfCash);
    if (gpController->Fuel && gpController->Fuel->value() >= kNoServiceAtOrAbove) return Alert("Already Full");
    ShowMarkings(false);
    StartCountdown();
}

// Leaving resets the bay whether the bus was served, refused or drove off early. The markings must
// show again, or OnTriggerEnter would turn the next visit away.
void VehicleFuelFilling::OnTriggerExit(Collider& other) {
    if (!other.gameObject().CompareTag("Player")) return;
    HideBar(FuelBar);
    HideAlert();
    ShowMarkings(true);
    StopCountdown();
}

void VehicleFuelFilling::OnParked() {
    world().engine().log().Info(gameObject().name() + ": filling");
    SnapVehicle();
    FrameCamera();
    ShowMarkings(false);
    HoldVehicle(true);
    // The order from here matters. With no attendant, SendWorker calls StartProcess at once, which
    // must find working_ cleared and cancels StaffLate; a fallback scheduled after that would
    // still go off.
    working_ = false;
    Invoke("StaffLate", kStaffPatienceSeconds);
    SendWorker(WorkerFillingPos);
}

void VehicleFuelFilling::SendWorker(const Ref<Transform>& to) {
    CharacterWalk* walker = Worker ? Worker->GetComponent<CharacterWalk>() : nullptr;
    if (!walker) {
        // No attendant: the bay still serves, as if he had arrived.
        if (to == WorkerFillingPos) StartProcess();
        return;
    }
    walker->DestinationPosition = to;
    MoveCharacter();
}

void VehicleFuelFilling::MoveCharacter() {
    CharacterWalk* walker = Worker ? Worker->GetComponent<CharacterWalk>() : nullptr;
    if (!walker) return;
    walker->AgentSpeed = walker->speed;
    // StartProcess switches the agent off on arrival, so it has to be switched on again for the
    // walk back.
    if (NavMeshAgent* agent = Worker->GetComponent<NavMeshAgent>()) agent->setEnabled(true);
}

void VehicleFuelFilling::StartProcess() {
    CharacterWalk* walker = Worker ? Worker->GetComponent<CharacterWalk>() : nullptr;
    // Back at his spot after a fill that went on without him: he just stops.
    if (!busy()) {
        if (walker && walker->reachedAtDestination)
            if (NavMeshAgent* agent = Worker->GetComponent<NavMeshAgent>()) agent->setEnabled(false);
        return;
    }
    // When StaffLate calls this he has not arrived yet, so the animation is skipped and just the
    // timers below are started.
    if (walker && walker->reachedAtDestination) {
        walker->flagDone = true;  // back at his spot he only stops
        if (NavMeshAgent* agent = Worker->GetComponent<NavMeshAgent>()) agent->setEnabled(false);
        if (auto* animator = Worker->GetComponent<Animator>()) animator->SetTrigger("Fill");
    }
    // An attendant who turns up after StaffLate has begun the fill still plays his part above, but
    // the bus is not charged a second time.
    if (working_) return;
    working_ = true;
    CancelInvoke("StaffLate");
    // Both delays count from this moment, not from parking: the payment falls at 8.5 s and the
    // full tank follows 1.5 s later.
    Invoke("Coins", kPaySeconds);
    Invoke("FuelFill", kFillSeconds);
}

void VehicleFuelFilling::StaffLate() {
    world().engine().log().Warning(gameObject().name() + ": the attendant did not reach the bus; filling without him");
    StartProcess();
}

// A missing bus or tank skips the refill alone; the camera and the hold are still undone, so the
// visit ends in either case.
void VehicleFuelFilling::FuelFill() {
    if (GameObject* bus = gpController ? gpController->currentVehicle.get() : nullptr)
        if (auto* tank = bus->GetComponent<FuelConsumption>()) tank->Refill();
    ShowBar(FuelBar, gpController ? gpController->Fuel.get() : nullptr);
    SendWorker(WorkerStandingPos);
    RestoreCamera();
    HoldVehicle(false);
    world().engine().log().Info(gameObject().name() + ": tank full");
}

void VehicleFuelFilling::Describe(TypeBuilder<VehicleFuelFilling>& t) {
    using F = VehicleFuelFilling;
    DescribeBay(t);
    // StaffLate, Coins and FuelFill are invoked by these same strings, so a rename has to change
    // both places.
    t.Field("Worker", &F::Worker)
        .Field("WorkerStandingPos", &F::WorkerStandingPos)
        .Field("WorkerFillingPos", &F::WorkerFillingPos)
        .Field("FuelBar", &F::FuelBar)
        .Field("FuelPrice", &F::FuelPrice)
        .Op("MoveCharacter", &F::MoveCharacter)
        .Op("StartProcess", &F::StartProcess)
        .Op("StaffLate", &F::StaffLate)
        .Op("Coins", &F::Coins)
        .Op("FuelFill", &F::FuelFill);
}

}  // namespace busline
