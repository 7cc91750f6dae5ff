/*
 * Washes a bus on fixed timers, with no staff to wait for. Entry checks the money and the
 * condition and starts the countdown; OnParked holds the bus, frames it and calls StartProcess,
 * which starts the machine and schedules Coins and Done. RunMachine is the single switch for
 * spray, animation and brushes, used at start-up, at the start of a wash and at its end. Done
 * fills the condition and frees the bus.
 */
#include "services/VehicleWashService.h"

#include "anim/Animator.h"
#include "avatar/TyreSpin.h"
#include "bodies/Collider.h"
#include "core/Engine.h"
#include "core/World.h"
#include "gameplay/GameplayController.h"
#include "services/DamageController.h"
#include "ui/Slider.h"

namespace busline {

// Still until a bus is washed.
void VehicleWashService::Start() { RunMachine(false); }

void VehicleWashService::OnTriggerEnter(Collider& other) {
    // Once an admitted bus has hidden the markings, further entries are ignored until it leaves,
    // so a wash under way is not started again.
    if (!other.gameObject().CompareTag("Player") || !markingsShown() || !gpController) return;
    ShowBar(MaintenanceBar, gpController->Damage.get());
    // The price is checked first, so a driver short of cash is told so even if the bus needs no
    // wash.
    if (!CanPay(WashPrice)) return Alert(kShortOfCash);
    if (gpController->Damage && gpController->Damage->value() >= kNoServiceAtOrAbove) return Alert("No service is required.");
    ShowMarkings(false);
    StartCountdown();
}

// Brings the markings back after a wash, a refusal or an early exit; without them the next bus
// would not be admitted.
void VehicleWashService::OnTriggerExit(Collider& other) {
    if (!other.gameObject().CompareTag("Player")) return;
    HideBar(MaintenanceBar);
    HideAlert();
    ShowMarkings(true);
    StopCountdown();
}

void VehicleWashService::OnParked() {
    world().engine().log().Info(gameObject().name() + ": washing");
    SnapVehicle();
    FrameCamera();
    ShowMarkings(false);
    HoldVehicle(true);
    if (gpController && gpController->BlackOut) gpController->BlackOut->SetActive(true);
    StartProcess();
}

void VehicleWashService::StartProcess() {
    RunMachine(true);
    // Both timers start together, so the payment is taken 3 s before the bus is let go.
    Invoke("Coins", kPaySeconds);
    Invoke("Done", kDoneSeconds);
}

// Each part is optional: an unset reference, or a brush without a TyreSpin, is passed over and the
// rest still switches.
void VehicleWashService::RunMachine(bool running) {
    if (WashParticles) WashParticles->SetActive(running);
    if (MachineAnim) MachineAnim->setEnabled(running);
    for (const auto& brush : Brush)
        if (auto* spin = brush ? brush->GetComponent<TyreSpin>() : nullptr) spin->setEnabled(running);
}

void VehicleWashService::Done() {
    // The condition goes to its maximum through the slider alone; unlike the maintenance bay, no
    // repair is requested from the CarController.
    if (GameObject* bus = gpController ? gpController->currentVehicle.get() : nullptr)
        if (auto* condition = bus->GetComponent<DamageController>(); condition && gpController->Damage)
            gpController->Damage->setValue(condition->maxValue);
    ShowBar(MaintenanceBar, gpController ? gpController->Damage.get() : nullptr);
    if (gpController && gpController->BlackOut) gpController->BlackOut->SetActive(true);
    // The machine stops before the arms are set, since a brush still spinning could turn them away
    // from the rest angle.
    RunMachine(false);
    // The arms stand back at their rest angles, whatever the spin left.
    if (LeftBrush) LeftBrush->transform().setLocalEulerAngles({0.0f, kBrushRestDeg, 0.0f});
    // The two sides mirror each other: the left arm rests at +45 degrees and the right at -45.
    if (RightBrush) RightBrush->transform().setLocalEulerAngles({0.0f, -kBrushRestDeg, 0.0f});
    RestoreCamera();
    HoldVehicle(false);
    world().engine().log().Info(gameObject().name() + ": washed");
}

void VehicleWashService::Describe(TypeBuilder<VehicleWashService>& t) {
    using W = VehicleWashService;
    DescribeBay(t);
    // Coins and Done are invoked by these strings, so a rename has to change the Invoke calls too.
    t.Field("WashParticles", &W::WashParticles)
        .Field("Brush", &W::Brush)
        .Field("MachineAnim", &W::MachineAnim)
        .Field("LeftBrush", &W::LeftBrush)
        .Field("RightBrush", &W::RightBrush)
        .Field("MaintenanceBar", &W::MaintenanceBar)
        .Field("WashPrice", &W::WashPrice)
        .Op("StartProcess", &W::StartProcess)
        .Op("Coins", &W::Coins)
        .Op("Done", &W::Done);
}

}  // namespace busline
