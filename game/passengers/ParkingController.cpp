/*
 * Turns an unbroken stay of a Player-tagged collider in the trigger into a finished stop. Entering
 * starts a timer, leaving clears it, and Update adds frame time and drives the indicator until the
 * fill reaches its maximum. CompleteParking then places the bus, sets camera and gear handles,
 * takes the controls away, calls the hub's MoveCharacter and last switches this object off.
 */
#include "passengers/ParkingController.h"

#include <algorithm>

#include "bodies/Collider.h"
#include "bodies/Rigidbody.h"
#include "core/Engine.h"
#include "core/GameObject.h"
#include "core/World.h"
#include "gameplay/GameplayController.h"
#include "passengers/TripLinks.h"
#include "ui/Image.h"
#include "vehicle/GearButton.h"

namespace busline {

void ParkingController::OnEnable() {
    if (firstEnableDone_) return;
    firstEnableDone_ = true;
    // Looked up before ShowIndicator, which does nothing without it.
    gpController = world().FindObjectOfType<GameplayController>();
    ShowIndicator(false);
}

void ParkingController::Update() { ParkingCheck(); }

void ParkingController::OnTriggerEnter(Collider& other) {
    // The tag is read from the collider's own object, so a tag on its parent alone does not count.
    if (!other.gameObject().CompareTag("Player")) return;
    ShowIndicator(true);
    StartTimer();
}

void ParkingController::OnTriggerExit(Collider& other) {
    if (!other.gameObject().CompareTag("Player")) return;
    ShowIndicator(false);
    ResetTimer();
}

void ParkingController::StartTimer() {
    TimeStarted = true;
    TimeValue = 0.0f;
}

void ParkingController::ResetTimer() {
    TimeStarted = false;
    TimeValue = 0.0f;
}

void ParkingController::ParkingCheck() {
    if (!TimeStarted) return;
    // Scaled time: under a pause or a dialog the fill crawls with the game.
    TimeValue += world().engine().clock().deltaTime();
    // The fill is linear: 2.5 seconds in gives 1.0 * (2.5 / 5) = 0.5. The clamp holds it at 1.0
    // when the last frame overshoots.
    value = maxValue * std::clamp(TimeValue / kSecondsToPark, 0.0f, 1.0f);
    SetIndicatorFill(value);
    if (value >= maxValue) CompleteParking();
}

void ParkingController::CompleteParking() {
    ShowIndicator(false);
    // Stopped before the object goes inactive, so enabling the zone again does not resume a full
    // timer; the next enter has to start it.
    TimeStarted = false;
    TimeValue = 0.0f;
    if (gpController) {
        SnapVehicle();
        FrameChaseCamera(*gpController, CameraDistance, CameraHeight);
        if (GearButton* gear = gpController->gearDashBoard.get()) {
            if (gear->forwardHandle) gear->forwardHandle->SetActive(true);
            if (gear->reverseHandle) gear->reverseHandle->SetActive(false);
        }
        gpController->EnableOrDisableControls(false);
        gpController->MoveCharacter();
    }
    // Done with or without gpController. The zone then stays off until something enables it, as
    // the stop handlers do in OnEnable.
    gameObject().SetActive(false);
}

void ParkingController::SnapVehicle() {
    GameObject* vehicle = gpController->currentVehicle.get();
    const int model = gpController->selectedVehicle;
    if (!vehicle) return;
    // Each vehicle model has its own pose, indexed by selectedVehicle. With four entries, model 4
    // logs an error and the bus stays where it stands, while CompleteParking carries on with the
    // camera and the handover.
    if (model < 0 || model >= static_cast<int>(VehicleStopPosition.size()) || !VehicleStopPosition[static_cast<size_t>(model)]) {
        world().engine().log().Error("ParkingController " + gameObject().name() + ": no VehicleStopPosition for vehicle " +
                                     std::to_string(model));
        return;
    }
    const Transform& pose = *VehicleStopPosition[static_cast<size_t>(model)];
    // A body teleports with its object; a plain object just moves.
    if (auto* body = vehicle->GetComponent<Rigidbody>()) {
        // Both velocities are zeroed, or the body would move on from the new pose with the speed
        // it came in with.
        body->SetPose(pose.position(), pose.rotation());
        body->setVelocity({0, 0, 0});
        body->setAngularVelocity({0, 0, 0});
    } else {
        vehicle->transform().setPosition(pose.position());
        vehicle->transform().setRotation(pose.rotation());
    }
}

void ParkingController::ShowIndicator(bool shown) {
    if (gpController && gpController->Parking) gpController->Parking->SetActive(shown);
}

void ParkingController::SetIndicatorFill(float fill) {
    if (!gpController || !gpController->Parking) return;
    if (auto* image = gpController->Parking->GetComponentInChildren<Image>(true)) image->setFillAmount(fill);
}

void ParkingController::Describe(TypeBuilder<ParkingController>& t) {
    using P = ParkingController;
    t.Field("gpController", &P::gpController)
        .Field("VehicleStopPosition", &P::VehicleStopPosition)
        .Field("CameraDistance", &P::CameraDistance)
        .Field("CameraHeight", &P::CameraHeight)
        .Op("ParkingCheck", &P::ParkingCheck)
        .Op("StartTimer", &P::StartTimer)
        .Op("ResetTimer", &P::ResetTimer);
}

}  // namespace busline
