/*
 * Runs a rest as a timed loop over the sky's clock. A bus entering the trigger starts the bay's
 * countdown and leaving stops it; OnParked then holds the bus and puts ChangeTimeline on a
 * repeating timer. ChangeTimeline moves the clock until its end test passes, cancels the timer and
 * calls Done, which frees the bus and fills the mood.
 */
#include "services/TirednessController.h"

#include "bodies/Collider.h"
#include "core/Engine.h"
#include "core/World.h"
#include "gameplay/GameplayController.h"
#include "menus/SelectionMenuController.h"
#include "passengers/MoodController.h"
#include "sky/Sky.h"
#include "ui/Slider.h"

namespace busline {

void TirednessController::OnEnable() {
    ServiceBay::OnEnable();
    // A reference that is already set is kept; the search is a fallback.
    if (!skyController) skyController = world().FindObjectOfType<SelectionMenuController>();
}

void TirednessController::OnTriggerEnter(Collider& other) {
    if (other.gameObject().CompareTag("Player")) StartCountdown();
}

void TirednessController::OnTriggerExit(Collider& other) {
    if (other.gameObject().CompareTag("Player")) StopCountdown();
}

void TirednessController::OnParked() {
    world().engine().log().Info(gameObject().name() + ": resting");
    ShowMarkings(false);
    if (gpController && gpController->BlackOut) gpController->BlackOut->SetActive(true);
    HoldVehicle(true);  // frozen where it stands
    ChangeTime();
}

// 0.1 h every 0.08 s: through 23:00, round midnight (the sky wraps the hour)
// and on to the first step at or after noon.
void TirednessController::ChangeTimeline() {
    Sky* sky = skyController ? skyController->skyManager.get() : nullptr;
    // Without a sky the noon test could never pass, so the rest ends at once and the bus is not
    // left held.
    if (!sky) {
        CancelInvoke();
        return Done();
    }
    sky->timeOfDay += kClockStepHours;
    // Noon counts only after 23:00 has been passed, so a rest begun at 9:00 runs through that
    // day's noon to the next. From 14:00 it takes about 220 steps, some 17.6 s. The window is ten
    // steps wide, so rounding cannot make the clock jump over it.
    if (sky->timeOfDay >= 12.0f && sky->timeOfDay <= 13.0f && flag) {
        CancelInvoke();
        return Done();
    }
    if (sky->timeOfDay >= 23.0f) flag = true;
}

void TirednessController::Done() {
    // Cleared so that the next rest has to pass 23:00 again.
    flag = false;
    HoldVehicle(false);
    if (GameObject* bus = gpController ? gpController->currentVehicle.get() : nullptr)
        if (auto* mood = bus->GetComponent<MoodController>()) {
            mood->Refill();
            if (gpController->MoodSwings) gpController->MoodSwings->setValue(mood->maxValue);
        }
    world().engine().log().Info(gameObject().name() + ": rested");
}

void TirednessController::Describe(TypeBuilder<TirednessController>& t) {
    using R = TirednessController;
    DescribeBay(t);
    t.Field("skyController", &R::skyController)
        .Op("ChangeTime", &R::ChangeTime)
        .Op("ChangeTimeline", &R::ChangeTimeline)
        .Op("StartProcess", &R::StartProcess)
        .Op("Done", &R::Done);
}

}  // namespace busline
