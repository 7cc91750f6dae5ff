/*
 * Shows the steering on the cockpit's wheel. Each Update measures the vehicle's speed, derives a
 * target angle from the car's steer input and that speed, adds the current tremble and moves the
 * shown angle part of the way there. Start has to store the wheel's rest rotation first, since the
 * angle is applied on top of it.
 */
#include "avatar/SteeringWheelRotation.h"

#include <algorithm>

#include "bodies/Rigidbody.h"
#include "core/Engine.h"
#include "core/GameObject.h"
#include "core/Transform.h"
#include "core/World.h"
#include "vehicle/CarController.h"

namespace busline {

void SteeringWheelRotation::Describe(TypeBuilder<SteeringWheelRotation>& t) {
    t.Field("lowestSpeedAtSteer", &SteeringWheelRotation::lowestSpeedAtSteer)
        .Field("steerWheelRotateFactor", &SteeringWheelRotation::steerWheelRotateFactor)
        .Field("lowSpeedSteerAngle", &SteeringWheelRotation::lowSpeedSteerAngle)
        .Field("highSpeedSteerAngle", &SteeringWheelRotation::highSpeedSteerAngle)
        .Field("steerWheelAngle", &SteeringWheelRotation::steerWheelAngle)
        .Field("steerWheel", &SteeringWheelRotation::steerWheel)
        .Field("controlled", &SteeringWheelRotation::controlled)
        .Field("RB", &SteeringWheelRotation::RB);
}

void SteeringWheelRotation::Start() {
    if (steerWheel) rot = steerWheel->localRotation();
}

float SteeringWheelRotation::SteerInput() const {
    if (!RB) return 0.0f;
    const CarController* car = RB->gameObject().GetComponent<CarController>();
    return car ? car->steerInput() : 0.0f;
}

void SteeringWheelRotation::RedrawTremble() {
    Random& random = world().engine().random();
    // Scaled by the speed Update has just stored, so there is no tremble at standstill; at 50 km/h
    // the offset lies within 20 degrees either way.
    steerwheelOffset = random.Range(-0.4f, 0.4f) * speed;
    angleChangeTimer += random.Range(0.2f, 1.0f);
}

void SteeringWheelRotation::Update() {
    if (!controlled || !steerWheel) return;
    const float dt = world().engine().clock().deltaTime();
    speed = RB ? glm::length(RB->velocity()) * 3.6f : 0.0f;
    if (angleChangeTimer < 0.0f) RedrawTremble();

    // The blend works in metres per second: at 22.5 with the defaults the share is 0.5 and the
    // range 16.5, so a steer input of 1 aims at 165 degrees before the tremble.
    const float range = glm::mix(lowSpeedSteerAngle, highSpeedSteerAngle,
                                 std::clamp(speed / 3.6f / lowestSpeedAtSteer, 0.0f, 1.0f));
    currentSteerAngle = SteerInput() * range;
    timer += dt * steerWheelRotateFactor;
    newAngle = glm::mix(oldAngle, currentSteerAngle * 10.0f + steerwheelOffset, std::clamp(timer, 0.0f, 1.0f));
    steerWheelAngle = newAngle;
    // Built from the rest rotation each time, so rounding does not pile up.
    steerWheel->setLocalRotation(rot * glm::angleAxis(glm::radians(steerWheelAngle), kUp));
    oldAngle = steerWheelAngle;
    timer = 0.0f;  // the shown angle is the new one, so each frame closes a share of the gap
    angleChangeTimer -= dt;
}

}  // namespace busline
