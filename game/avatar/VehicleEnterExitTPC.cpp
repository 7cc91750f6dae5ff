/*
 * Switches the gameplay controller's door button on when a collider tagged Player enters the
 * trigger and off when it leaves. Awake finds the controller, which both trigger handlers then
 * reach through ShowDoorButton.
 */
#include "avatar/VehicleEnterExitTPC.h"

#include "bodies/Collider.h"
#include "core/GameObject.h"
#include "core/World.h"
#include "gameplay/GameplayController.h"

namespace busline {

void VehicleEnterExitTPC::Describe(TypeBuilder<VehicleEnterExitTPC>& /*t*/) {}

void VehicleEnterExitTPC::Awake() {
    gpController = world().FindObjectOfType<GameplayController>(true);
    // ShowDoorButton tests for the controller again, because trigger events can still arrive after
    // this return.
    if (!gpController) return;
    ShowDoorButton(false);
    if (gpController->MainCam) gpController->MainCam->SetActive(false);
}

void VehicleEnterExitTPC::OnTriggerEnter(Collider& other) {
    if (other.gameObject().CompareTag("Player")) ShowDoorButton(true);
}

void VehicleEnterExitTPC::OnTriggerExit(Collider& other) {
    if (other.gameObject().CompareTag("Player")) ShowDoorButton(false);
}

void VehicleEnterExitTPC::ShowDoorButton(bool shown) {
    if (gpController && gpController->Vehicle_DoorButton) gpController->Vehicle_DoorButton->SetActive(shown);
}

}  // namespace busline
