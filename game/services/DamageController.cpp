/*
 * Each physics step Track works out how the bus itself moves and turns, and OnCollisionEnter uses
 * that motion to judge a contact. WhyNoStrike holds the tests, and an empty answer means a strike.
 * Strikes are taken off the gauge held by the gameplay controller, or fail the level. The last
 * pose and the settle time are shared between the step and the contact tests.
 */
#include "services/DamageController.h"

#include <cstdio>
#include <string>

#include "bodies/Collision.h"
#include "bodies/Rigidbody.h"
#include "core/Engine.h"
#include "core/GameObject.h"
#include "core/Transform.h"
#include "gameplay/GameplayController.h"
#include "gameplay/GameplayScreensHandler.h"
#include "ui/Slider.h"

namespace busline {
namespace {

std::string SpeedText(float metresPerSecond) {
    // Text longer than 15 characters is cut by snprintf, not written past the buffer.
    char text[16];
    std::snprintf(text, sizeof text, "%.1f", metresPerSecond);
    return text;
}

}  // namespace

// Clearing tracking_ makes the next Track store a fresh pose, so a move made while disabled is not
// measured as one step.
void DamageController::OnEnable() {
    if (!gpController) gpController = world().FindObjectOfType<GameplayController>();
    tracking_ = false;
}

void DamageController::FixedUpdate() { Track(); }

void DamageController::Track() {
    const Vec3 position = transform().position();
    const Quat rotation = transform().rotation();
    const double now = world().engine().clock().time();
    const float dt = world().engine().clock().fixedDeltaTime();
    if (!tracking_) {
        tracking_ = true;
        lastPosition_ = position;
        lastRotation_ = rotation;
        settledAt_ = now + kSettleSeconds;
        return;
    }
    const Vec3 step = position - lastPosition_;
    // The rotation that leads from the last orientation to this one, in world axes.
    const Quat turn = rotation * glm::inverse(lastRotation_);
    lastPosition_ = position;
    lastRotation_ = rotation;
    if (glm::length(step) > kTeleportMetres) {
        // Put somewhere: the landing and whatever it touches are not the driver's doing.
        ownVelocity_ = ownSpin_ = Vec3(0.0f);
        settledAt_ = now + kSettleSeconds;
        return;
    }
    // The body knows best; without one (tests, a bus not in the world) the step tells.
    const auto* body = gameObject().GetComponent<Rigidbody>();
    if (body && body->physicsId() != BodyId::Invalid) {
        ownVelocity_ = body->velocity();
        ownSpin_ = body->angularVelocity();
    } else {
        ownVelocity_ = step / dt;
        const float angle = glm::angle(turn);
        // An angle above pi is the long way round, so it becomes a short turn the other way: 6.2
        // radians turns into about -0.08. Below 1e-6 the axis means nothing and the spin is zero.
        ownSpin_ = angle > 1e-6f ? glm::axis(turn) * (angle > glm::pi<float>() ? angle - glm::two_pi<float>() : angle) / dt : Vec3(0.0f);
    }
}

// Linear velocity plus spin crossed with the arm to the point. Turning at 0.5 radians a second
// about the vertical, a point 6 m behind the origin moves sideways at 3 m/s even when the origin
// stands still.
Vec3 DamageController::VelocityAt(const Vec3& point) const { return ownVelocity_ + glm::cross(ownSpin_, point - transform().position()); }

bool DamageController::IsStrike(const Collision& collision) { return WhyNoStrike(collision).empty(); }

// The first test that applies gives the reason. This is more than a query: after a jump it runs
// Track, which zeroes the velocities and restarts the settle time.
std::string DamageController::WhyNoStrike(const Collision& collision) {
    // A jump since the last step shows before its contacts do.
    if (tracking_ && glm::length(transform().position() - lastPosition_) > kTeleportMetres) Track();
    if (world().engine().clock().time() < settledAt_) return "just put there";
    if (collision.gameObject && collision.gameObject->CompareTag("Player")) return "the driver on foot";
    if (collision.normal.y > kGroundNormalY) return "from below";
    // The normal points from the other towards the bus.
    const float intoContact = glm::dot(VelocityAt(collision.point), -collision.normal);
    // Only the part of the motion along the normal counts: scraping along a wall at 10 m/s gives
    // about 0, driving straight at it gives 10.
    return intoContact >= MinImpactSpeed ? std::string() : "under " + SpeedText(MinImpactSpeed) + " m/s";
}

void DamageController::OnCollisionEnter(const Collision& collision) {
    if (!gpController || !gpController->Damage) return;
    const std::string what = collision.gameObject ? collision.gameObject->name() : std::string("something");
    // Taken before WhyNoStrike, which may reset the velocities. It is negative when the point
    // moves away from the contact.
    const std::string speed = SpeedText(glm::dot(VelocityAt(collision.point), -collision.normal));
    // Every contact is logged, so a long run tells what the bus touched and why it did not count.
    if (const std::string why = WhyNoStrike(collision); !why.empty()) {
        world().engine().log().Info("bus touched " + what + " at " + speed + " m/s, no knock: " + why);
        return;
    }
    Slider& gauge = *gpController->Damage;
    const float condition = gauge.value();
    world().engine().log().Info("bus struck " + what + " at " + speed + " m/s");
    // A strike that lands exactly on zero is still absorbed: from 100 at 10 a strike, the tenth
    // leaves 0 and the eleventh fails the level.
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
    // Strictly below, so 40 shows nothing and 30 does. The warning is only switched on here.
    if (gpController->Damage->value() < kWarningBelow) gpController->MaintenanceWarningObj->SetActive(true);
}

void DamageController::Describe(TypeBuilder<DamageController>& t) {
    t.Field("gpController", &DamageController::gpController)
        .Field("maxValue", &DamageController::maxValue)
        .Field("DamageValue", &DamageController::DamageValue)
        .Field("MinImpactSpeed", &DamageController::MinImpactSpeed);
}

}  // namespace busline
