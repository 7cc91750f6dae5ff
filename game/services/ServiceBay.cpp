/*
 * A parking countdown and the helpers a bay needs once it has finished. A derived bay calls
 * StartCountdown, Update then advances the time and fills the indicator, and a full one leads to
 * OnParked. From there the bay counts as busy until HoldVehicle(false). The indicator, alert
 * panel, coins and current vehicle are reached through the gameplay controller, and most helpers
 * do nothing without it.
 */
#include "services/ServiceBay.h"

#include <algorithm>

#include "bodies/Rigidbody.h"
#include "core/Engine.h"
#include "core/World.h"
#include "frame/CoinsController.h"
#include "frame/Progress.h"
#include "gameplay/GameplayController.h"
#include "passengers/TripLinks.h"
#include "ui/Image.h"
#include "ui/Slider.h"
#include "ui/Text.h"
#include "vehicle/CarController.h"

namespace busline {

void ServiceBay::OnEnable() {
    // Later enables skip this, so they do not hide an indicator that is in use.
    if (firstEnableDone_) return;
    firstEnableDone_ = true;
    if (!gpController) gpController = world().FindObjectOfType<GameplayController>();
    ShowIndicator(false);
}

void ServiceBay::Update() { ParkingCheck(); }

// Calling this during a countdown starts it again from zero.
void ServiceBay::StartCountdown() {
    ShowIndicator(true);
    TimeStarted = true;
    TimeValue = 0.0f;
}

void ServiceBay::StopCountdown() {
    ShowIndicator(false);
    TimeStarted = false;
    TimeValue = 0.0f;
}

void ServiceBay::ParkingCheck() {
    if (!TimeStarted) return;
    TimeValue += world().engine().clock().deltaTime();
    // The clamp makes the end exact: 1.5 s of 3 gives 0.5, and a late frame at 3.1 s gives 1,
    // which passes the test below.
    value = maxValue * std::clamp(TimeValue / secondsToPark(), 0.0f, 1.0f);
    if (gpController && gpController->Parking)
        if (auto* image = gpController->Parking->GetComponentInChildren<Image>(true)) image->setFillAmount(value);
    if (value < maxValue) return;
    // Stopped before OnParked, so one countdown leads to one call and OnParked may start another.
    // busy_ is set first so that the bay already counts as serving inside it.
    StopCountdown();
    busy_ = true;
    OnParked();
}

void ServiceBay::ShowMarkings(bool shown) {
    if (parkingComponents) parkingComponents->SetActive(shown);
}

void ServiceBay::ShowIndicator(bool shown) {
    if (gpController && gpController->Parking) gpController->Parking->SetActive(shown);
}

// The value is copied once; later changes of the gauge need another call.
void ServiceBay::ShowBar(const Ref<GameObject>& bar, const Slider* gauge) {
    if (!bar) return;
    bar->SetActive(true);
    if (auto* slider = bar->GetComponentInChildren<Slider>(true); slider && gauge) slider->setValue(gauge->value());
}

void ServiceBay::HideBar(const Ref<GameObject>& bar) {
    if (bar) bar->SetActive(false);
}

bool ServiceBay::CanPay(int price) const { return Progress::TotalCoins() >= price; }

// Does not check the balance itself, so CanPay has to be asked first.
void ServiceBay::Pay(int price) {
    if (gpController && gpController->coins) gpController->coins->Subtract_Coins(price);
    world().engine().log().Info(gameObject().name() + ": paid " + std::to_string(price));
}

void ServiceBay::Alert(const std::string& message) {
    if (!gpController) return;
    if (gpController->WarningText) gpController->WarningText->text = message;
    if (gpController->AlertDialog) gpController->AlertDialog->SetActive(true);
    world().engine().log().Info(gameObject().name() + ": " + message);
}

void ServiceBay::HideAlert() {
    if (gpController && gpController->AlertDialog) gpController->AlertDialog->SetActive(false);
}

void ServiceBay::SnapVehicle() {
    if (!gpController || !gpController->currentVehicle) return;
    const int model = gpController->selectedVehicle;
    // The selected vehicle is the index: with three poses, 0 to 2 are valid. Without a pose the
    // bus stays where it is and an error is logged.
    if (model < 0 || model >= static_cast<int>(VehicleStopPosition.size()) || !VehicleStopPosition[static_cast<size_t>(model)]) {
        world().engine().log().Error(typeName() + " " + gameObject().name() + ": no VehicleStopPosition for vehicle " + std::to_string(model));
        return;
    }
    const Transform& pose = *VehicleStopPosition[static_cast<size_t>(model)];
    GameObject& vehicle = *gpController->currentVehicle;
    // A car that is in the world resets itself. Otherwise a plain body is moved and its velocities
    // zeroed, so it does not drift off the pose, and without a body only the transform moves.
    if (auto* car = vehicle.GetComponent<CarController>(); car && car->inWorld()) {
        car->ResetTo(pose.position(), pose.rotation());
    } else if (auto* body = vehicle.GetComponent<Rigidbody>()) {
        body->SetPose(pose.position(), pose.rotation());
        body->setVelocity({0, 0, 0});
        body->setAngularVelocity({0, 0, 0});
    } else {
        vehicle.transform().SetPositionAndRotation(pose.position(), pose.rotation());
    }
}

void ServiceBay::HoldVehicle(bool held) {
    // Holding does not set busy_, since ParkingCheck did; only the release clears it.
    if (!held) busy_ = false;
    if (gpController) gpController->EnableOrDisableControls(!held);
}

void ServiceBay::FrameCamera() {
    if (gpController) FrameChaseCamera(*gpController, CameraDistance, CameraHeight);
}

void ServiceBay::RestoreCamera() {
    if (gpController) RestoreVehicleFraming(*gpController);
}

}  // namespace busline
