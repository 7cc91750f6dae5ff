/*
 * Runs a repair visit with any number of mechanics, including none. Entry checks the money and the
 * condition and starts the countdown; OnParked gives the mechanics their repair spots, holds the
 * bus and sets them walking. Their arrivals, or StaffLate, lead to StartProcess, which handles
 * each mechanic by himself but schedules the payment and RepairVehicle once per visit through
 * working_. RepairVehicle restores the condition, sends them back and frees the bus.
 */
#include "services/VehicleMaintenance.h"

#include "agents/NavMeshAgent.h"
#include "anim/Animator.h"
#include "bodies/Collider.h"
#include "core/Engine.h"
#include "core/World.h"
#include "gameplay/GameplayController.h"
#include "passengers/CharacterWalk.h"
#include "services/DamageController.h"
#include "ui/Slider.h"
#include "vehicle/CarController.h"

namespace busline {

// The mechanics report their arrival here.
void VehicleMaintenance::Start() {
    for (const auto& worker : Workers)
        if (auto* walker = worker ? worker->GetComponent<CharacterWalk>() : nullptr; walker && !walker->AfterReachingDestination)
            walker->AfterReachingDestination = &gameObject();
}

void VehicleMaintenance::OnTriggerEnter(Collider& other) {
    // The markings are hidden from parking until the bus leaves, so an entry during the repair is
    // ignored.
    if (!other.gameObject().CompareTag("Player") || !markingsShown() || !gpController) return;
    ShowBar(DamageBar, gpController->Damage.get());
    // Money is checked before condition, so a driver who cannot pay hears that first even when no
    // service is needed.
    if (!CanPay(WorkShopPrice)) return Alert(kShortOfCash);
    // The Damage slider measures condition rather than harm: a high value means a sound bus.
    if (gpController->Damage && gpController->Damage->value() >= kNoServiceAtOrAbove) return Alert("No service or maintenance is required.");
    // The markings stay: a second entry during the countdown starts it again.
    StartCountdown();
}

// An early exit cancels the countdown; after a repair the same steps make the bay ready for the
// next visit.
void VehicleMaintenance::OnTriggerExit(Collider& other) {
    if (!other.gameObject().CompareTag("Player")) return;
    HideBar(DamageBar);
    HideAlert();
    ShowMarkings(true);
    StopCountdown();
}

void VehicleMaintenance::OnParked() {
    world().engine().log().Info(gameObject().name() + ": repairing");
    // Cleared before anything can call StartProcess, which happens within this very method when
    // there are no mechanics. Left over from an earlier visit, it would stop the payment and the
    // repair from being scheduled.
    working_ = false;
    SnapVehicle();
    ShowMarkings(false);
    // The spots are assigned before MoveCharacter switches the agents on, so that nobody sets off
    // for the place of his last walk.
    AssigningWorkPositions();
    FrameCamera();
    HoldVehicle(true);
    // Returns before StaffLate is scheduled, since there is nobody to wait for.
    if (!hasWorkers()) return StartProcess();  // no mechanics: the bay still serves
    Invoke("StaffLate", kStaffPatienceSeconds);
    MoveCharacter();
}

void VehicleMaintenance::StaffLate() {
    world().engine().log().Warning(gameObject().name() + ": no mechanic reached the bus; repairing without them");
    StartProcess();
}

// An entry counts only if it is set and can walk. A list of empty entries is treated like an empty
// list, so the bay does not wait out the patience time for nobody.
bool VehicleMaintenance::hasWorkers() const {
    for (const auto& worker : Workers)
        if (worker && worker->GetComponent<CharacterWalk>()) return true;
    return false;
}

// Workers and spots are paired by index up to the shorter list. With three workers and two spots,
// the third keeps his earlier destination.
void VehicleMaintenance::SendWorkers(const std::vector<Ref<Transform>>& spots) {
    for (std::size_t i = 0; i < Workers.size() && i < spots.size(); ++i)
        if (auto* walker = Workers[i] ? Workers[i]->GetComponent<CharacterWalk>() : nullptr) walker->DestinationPosition = spots[i];
}

// Wakes every mechanic who can walk, on the way to the bus and on the way back, as StartProcess
// switches the agents off on arrival.
void VehicleMaintenance::MoveCharacter() {
    for (const auto& worker : Workers) {
        auto* walker = worker ? worker->GetComponent<CharacterWalk>() : nullptr;
        if (!walker) continue;
        walker->AgentSpeed = walker->speed;
        if (auto* agent = worker->GetComponent<NavMeshAgent>()) agent->setEnabled(true);
    }
}

// Each mechanic reports his own arrival; the first report of a visit starts
// the clock for payment and repair, so one visit is charged once.
void VehicleMaintenance::StartProcess() {
    for (const auto& worker : Workers) {
        auto* walker = worker ? worker->GetComponent<CharacterWalk>() : nullptr;
        // The loop runs over the whole list at every report, so those already at work must be
        // passed over. When the second of two mechanics arrives, the first has flagDone set and
        // his animation is not triggered again.
        if (!walker || !walker->reachedAtDestination || walker->flagDone) continue;
        // Back at his spot after a repair that went on without him: he just stops.
        if (!busy()) {
            if (auto* agent = worker->GetComponent<NavMeshAgent>()) agent->setEnabled(false);
            continue;
        }
        walker->flagDone = true;
        if (auto* agent = worker->GetComponent<NavMeshAgent>()) agent->setEnabled(false);
        if (auto* animator = worker->GetComponent<Animator>()) animator->SetTrigger("Repair");
    }
    // Comes after the loop so that later arrivals still start their own animation. A report that
    // arrives once the bus has been let go schedules nothing.
    if (working_ || !busy()) return;
    working_ = true;
    CancelInvoke("StaffLate");
    // Payment comes 8.5 s after the first report and the repair at 10 s, however late the other
    // mechanics are.
    Invoke("Coins", kPaySeconds);
    Invoke("RepairVehicle", kRepairSeconds);
}

void VehicleMaintenance::RepairVehicle() {
    // The vehicle's own repair and the condition slider are separate, and a missing component
    // skips just its own part. The mechanics, camera and hold below are dealt with even if no bus
    // is found.
    if (GameObject* bus = gpController ? gpController->currentVehicle.get() : nullptr) {
        if (auto* car = bus->GetComponent<CarController>()) car->RequestRepair();
        if (auto* condition = bus->GetComponent<DamageController>(); condition && gpController->Damage)
            gpController->Damage->setValue(condition->maxValue);
    }
    ShowBar(DamageBar, gpController ? gpController->Damage.get() : nullptr);
    // New destinations first, then MoveCharacter; the other way round the agents would wake with
    // the repair spots still set.
    SendWorkers(WokersStandingPosition);
    MoveCharacter();
    RestoreCamera();
    HoldVehicle(false);
    world().engine().log().Info(gameObject().name() + ": repaired");
}

void VehicleMaintenance::Describe(TypeBuilder<VehicleMaintenance>& t) {
    using M = VehicleMaintenance;
    DescribeBay(t);
    // StaffLate, Coins and RepairVehicle are invoked by these strings, so the names must stay in
    // step with the Invoke calls.
    t.Field("Workers", &M::Workers)
        .Field("WokersStandingPosition", &M::WokersStandingPosition)
        .Field("WorkersRepairingPositions", &M::WorkersRepairingPositions)
        .Field("DamageBar", &M::DamageBar)
        .Field("WorkShopPrice", &M::WorkShopPrice)
        .Op("MoveCharacter", &M::MoveCharacter)
        .Op("StartProcess", &M::StartProcess)
        .Op("StaffLate", &M::StaffLate)
        .Op("Coins", &M::Coins)
        .Op("RepairVehicle", &M::RepairVehicle);
}

}  // namespace busline
