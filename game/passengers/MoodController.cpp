/*
 * Drains the mood value on a repeating tick and fails the level as TooTired once it has run out.
 * The first enable fills the value and starts the ticks. `MoodSwings` here is the value itself,
 * while the controller's slider of the same name displays it.
 */
#include "passengers/MoodController.h"

#include "core/Engine.h"
#include "core/GameObject.h"
#include "gameplay/GameplayController.h"
#include "ui/Slider.h"

namespace busline {

void MoodController::Awake() { gpController = world().FindObjectOfType<GameplayController>(); }

void MoodController::OnEnable() {
    // Enabling the object again must not start a second repeat, which would drain the gauge twice
    // as fast, nor refill it.
    if (started_) return;
    started_ = true;
    Refill();
    StartChange();
}

void MoodController::Refill() {
    MoodSwings = maxValue;
    ShowOnGauge();
}

void MoodController::StartChange() { InvokeRepeating("Changing", 0.0f, kInterval); }

void MoodController::Changing() {
    // The face follows the gauge as the previous tick left it.
    if (gpController) gpController->CheckMoodSwings();
    // The level fails one tick after the value runs out: with exactly one kDrainStep left, this
    // tick leaves 0 and the next one fails.
    if (MoodSwings > 0.0f) {
        MoodSwings -= kDrainStep;
    } else {
        MoodSwings = 0.0f;
        if (gpController) gpController->LevelFailed(FailureCause::TooTired);
    }
    // Comes before CheckForWarning, which compares the slider's value and not `MoodSwings`.
    ShowOnGauge();
    CheckForWarning();
}

void MoodController::ShowOnGauge() {
    if (gpController && gpController->MoodSwings) gpController->MoodSwings->setValue(MoodSwings);
}

void MoodController::CheckForWarning() {
    if (!gpController || !gpController->MoodSwings || !gpController->RestWarningObj) return;
    if (gpController->MoodSwings->value() < kWarningBelow) gpController->RestWarningObj->SetActive(true);
}

void MoodController::Describe(TypeBuilder<MoodController>& t) {
    t.Field("gpController", &MoodController::gpController)
        .Field("MoodSwings", &MoodController::MoodSwings)
        .Field("maxValue", &MoodController::maxValue)
        .Op("StartChange", &MoodController::StartChange)
        .Op("Changing", &MoodController::Changing)
        .Op("Refill", &MoodController::Refill);
}

}  // namespace busline
