#include "services/DamageController.h"

#include "bodies/Collision.h"
#include "bodies/Rigidbody.h"
#include "core/Engine.h"
#include "core/GameObject.h"
#include "core/Transform.h"
#include "gameplay/GameplayController.h"
#include "gameplay/GameplayScreensHandler.h"
#include "ui/Slider.h"

namespace busline {

void DamageController::OnEnable() {
    if (!gpController) gpController = world().FindObjectOfType<GameplayController>();
    tracking_ = false;
}

void DamageController::FixedUpdate() { Track(); }

void DamageController::Track() {
    const Vec3 position = transform().position();
    const double now = world().engine().clock().time();
    if (!tracking_) {
        tracking_ = true;
        lastPosition_ = position;
        settledAt_ = now + kSettleSeconds;
        return;
    }
    const Vec3 step = position - lastPosition_;
    lastPosition_ = position;
    if (glm::length(step) > kTeleportMetres) {
        // Put somewhere: the landing and whatever it touches are not the driver's doing.
        ownVelocity_ = Vec3(0.0f);
        settledAt_ = now + kSettleSeconds;
        return;
    }
    // The body knows best; without one (tests, a bus not in the world) the step tells.
    const auto* body = gameObject().GetComponent<Rigidbody>();
    ownVelocity_ = body && body->physicsId() != BodyId::Invalid ? body->velocity() : step / world().engine().clock().fixedDeltaTime();
}

bool DamageController::IsStrike(const Collision& collision) {
    // A jump since the last step shows before its contacts do.
    if (tracking_ && glm::length(transform().position() - lastPosition_) > kTeleportMetres) Track();
    if (world().engine().clock().time() < settledAt_) return false;
    if (collision.gameObject && collision.gameObject->CompareTag("Player")) return false;  // the driver on foot
    if (collision.normal.y > kGroundNormalY) return false;
    // The normal points from the other towards the bus.
    const float intoContact = glm::dot(ownVelocity_, -collision.normal);
    return intoContact >= MinImpactSpeed;
}

void DamageController::OnCollisionEnter(const Collision& collision) {
    if (!gpController || !gpController->Damage) return;
    if (!IsStrike(collision)) return;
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
        .Field("DamageValue", &DamageController::DamageValue)
        .Field("MinImpactSpeed", &DamageController::MinImpactSpeed);
}

}  // namespace busline
