/*
 * Turns collision callbacks into an XP loss or a failed level. The flag collided_ is true while
 * the detector is armed: a charged strike clears it, and a timer started when a contact ends sets
 * it again, so knocks in quick succession cost XP once. Touching the ground collider takes a
 * separate path that does not look at the flag.
 */
#include "services/VehicleCollisionDetection.h"

#include "bodies/Collision.h"
#include "core/Engine.h"
#include "core/GameObject.h"
#include "gameplay/GameplayController.h"
#include "gameplay/InfoDisplay.h"
#include "services/DamageController.h"

namespace busline {

void VehicleCollisionDetection::Awake() { gpController = world().FindObjectOfType<GameplayController>(); }

void VehicleCollisionDetection::OnEnable() {
    if (!info) info = world().FindObjectOfType<InfoDisplay>();
}

void VehicleCollisionDetection::OnCollisionEnter(const Collision& collision) {
    if (collided_ && Strikes(collision)) DetectCollision();
    if (collision.gameObject && collision.gameObject->CompareTag("GroundCollider")) {
        if (info) info->GameOverInfoDisplay();
        Invoke("GameOver", kGameOverSeconds);
    }
}

bool VehicleCollisionDetection::Strikes(const Collision& collision) {
    // The bus's condition rule decides what counts as a knock.
    auto* damage = gameObject().GetComponent<DamageController>();
    // A bus without a DamageController has no rule to ask, so every contact counts as a strike.
    return !damage || damage->IsStrike(collision);
}

// The end of any contact starts the timer, strike or not. A strike at 0 s whose contact ends at
// 0.5 s is followed by a re-armed detector at 2.0 s.
void VehicleCollisionDetection::OnCollisionExit(const Collision&) { Invoke("SetCollider", kRearmSeconds); }

void VehicleCollisionDetection::DetectCollision() {
    if (info) info->Minus_Xp(kContactXp);
    collided_ = false;
}

void VehicleCollisionDetection::GameOver() {
    if (gpController) gpController->LevelFailed(FailureCause::OffRoad);
}

void VehicleCollisionDetection::Describe(TypeBuilder<VehicleCollisionDetection>& t) {
    t.Field("gpController", &VehicleCollisionDetection::gpController)
        .Field("info", &VehicleCollisionDetection::info)
        .Op("SetCollider", &VehicleCollisionDetection::SetCollider)
        .Op("GameOver", &VehicleCollisionDetection::GameOver);
}

}  // namespace busline
