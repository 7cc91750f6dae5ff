#pragma once
#include "core/Component.h"
#include "core/Math.h"
#include "core/Ref.h"
#include "core/TypeRegistry.h"

namespace busline {

class Rigidbody;

// Turns the cockpit's steering wheel with the steering input: a wide range at
// standstill, a narrow one at speed, smoothed, with a small tremble that grows
// with speed.
class SteeringWheelRotation : public Component {
public:
    float lowestSpeedAtSteer = 45.0f;
    float steerWheelRotateFactor = 1.0f;  // smoothing rate, per second
    float lowSpeedSteerAngle = 32.0f;
    float highSpeedSteerAngle = 1.0f;
    float steerWheelAngle = 0.0f;  // degrees, the angle shown
    Ref<Transform> steerWheel;
    bool controlled = true;
    Ref<Rigidbody> RB;

    void Start() override;
    void Update() override;

    static void Describe(TypeBuilder<SteeringWheelRotation>& t);

private:
    float SteerInput() const;
    void RedrawTremble();

    float angleChangeTimer = 0.0f;
    float steerwheelOffset = 0.0f;
    float currentSteerAngle = 0.0f;
    float speed = 0.0f;
    float timer = 0.0f;
    float oldAngle = 0.0f;
    float newAngle = 0.0f;
    Quat rot{1.0f, 0.0f, 0.0f, 0.0f};
};

}  // namespace busline
