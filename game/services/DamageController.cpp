#include "services/DamageController.h"

#include "core/Engine.h"
#include "core/GameObject.h"
#include "gameplay/GameplayController.h"
#include "gameplay/GameplayScreensHandler.h"
#include "ui/Slider.h"

namespace busline {

void DamageController::OnEnable() {
    if (!gpController) gpController = world().FindObjectOfType<GameplayController>();
}

void DamageController::OnCollisionEnter(const Collision&) {
    if (!gpController || !gpController->Damage) return;
    Slider& gauge = *gpController->Damage;
    const float condition = gauge.value();
    if (condition >= DamageValue) {
        gauge.setValue(condition - DamageValue);
    } else {
        world().engine().log().Info("your car has damaged");
        GameplayScreensHandler::LevelDidFailed(FailureCause::Wrecked);
    }
    CheckForWarning();
}

void DamageController::CheckForWarning() {
    if (!gpController->MaintenanceWarningObj) return;
    if (gpController->Damage->value() < kWarningBelow) gpController->MaintenanceWarningObj->SetActive(true);
}

void DamageController::Describe(TypeBuilder<DamageController>& t) {
    t.Field("gpController", &DamageController::gpController)
        .Field("maxValue", &DamageController::maxValue)
        .Field("DamageValue", &DamageController::DamageValue);
}

}  // namespace busline
