/*
 * Merges touch controls, keys, gamepad and tilt into the one VehicleControls that the vehicle
 * reads. Button operations change `input` as they happen, while FixedUpdate polls the axes, runs
 * the lever through LeverPedals and lets MapDriverInput combine it all. The gear makes a round
 * trip: it is read from the vehicle, perhaps flipped by the lever, and written back.
 */
#include "vehicle/DrivingControls.h"

#include <algorithm>

#include "core/Engine.h"
#include "core/GameObject.h"
#include "hud/InputAxes.h"
#include "vehicle/CarController.h"
#include "vehicle/EnterExitVehicle.h"

namespace busline {

VehicleControls MapDriverInput(SteeringMode mode, const DriverInput& in, int gear) {
    float screenSteer = 0.0f;
    switch (mode) {
        // Holding both buttons cancels out to 0.
        case SteeringMode::Buttons: screenSteer = (in.right ? 1.0f : 0.0f) - (in.left ? 1.0f : 0.0f); break;
        case SteeringMode::Wheel: screenSteer = in.wheel; break;
        case SteeringMode::Tilt: screenSteer = in.tilt; break;
    }
    VehicleControls c;
    // The stronger of the two sources wins, so a key press overrides an idle screen.
    c.steer = std::clamp(std::abs(in.keyboardSteer) > std::abs(screenSteer) ? in.keyboardSteer : screenSteer, -1.0f, 1.0f);
    c.throttle = std::clamp(std::max(in.accelerate ? 1.0f : 0.0f, in.keyboardThrottle), 0.0f, 1.0f);
    c.brake = std::clamp(std::max(in.brake ? 1.0f : 0.0f, in.keyboardBrake), 0.0f, 1.0f);
    c.handbrake = in.handbrake;
    c.gear = gear;
    return c;
}

// In forward gear, lever -0.6 at 30 km/h gives brake 0.6. At 0.5 km/h it gives gear -1 and
// throttle 0.6 instead, and on the next step the same lever points along the new gear, so it
// simply keeps driving backwards.
Pedals LeverPedals(float lever, float speedKmh, int gear) {
    Pedals p;
    // Gear 0 counts as forward, so the result is always 1 or -1.
    p.gear = gear < 0 ? -1 : 1;
    const float way = static_cast<float>(p.gear);
    const float push = lever * way;  // > 0 along the gear
    if (push > 0.0f) {
        p.throttle = push;
    } else if (push < 0.0f) {
        // Multiplying by the direction makes the speed positive along the gear: -20 km/h in
        // reverse becomes 20, so pushing forward brakes.
        if (speedKmh * way > DrivingControls::kGearChangeKmh) {
            p.brake = -push;
        } else {
            p.gear = -p.gear;
            p.throttle = -push;
        }
    }
    return p;
}

void DrivingControls::FixedUpdate() {
    if (!vehicle) return;
    const auto* seat = vehicle->gameObject().GetComponent<EnterExitVehicle>();
    // A vehicle without a seat component is driven at all times. With an empty seat its controls
    // are left as they are.
    if (seat && !seat->playerInside) return;
    Engine& engine = world().engine();
    const InputAxes& axes = InputAxes::Of(engine);
    const Pedals lever = LeverPedals(axes.GetAxis("Vertical"), vehicle->speedKmh(), vehicle->controls.gear);
    input.keyboardSteer = axes.GetAxis("Horizontal");
    input.keyboardThrottle = std::max(lever.throttle, axes.GetAxis("Throttle"));
    input.keyboardBrake = std::max({lever.brake, axes.GetAxis("BrakeAxis"), axes.GetButton("Brake") ? 1.0f : 0.0f});
    input.tilt = axes.GetAxis("Tilt");
    vehicle->controls = MapDriverInput(SteeringSettings::Of(engine).mode(), input, lever.gear);
}

void DrivingControls::OnDisable() {
    // Nothing stays pressed for whoever drives next.
    input = {};
    if (vehicle) vehicle->controls = {};
}

void DrivingControls::Describe(TypeBuilder<DrivingControls>& t) {
    t.Field("vehicle", &DrivingControls::vehicle)
        .Op("LeftDown", &DrivingControls::LeftDown)
        .Op("LeftUp", &DrivingControls::LeftUp)
        .Op("RightDown", &DrivingControls::RightDown)
        .Op("RightUp", &DrivingControls::RightUp)
        .Op("AccelerateDown", &DrivingControls::AccelerateDown)
        .Op("AccelerateUp", &DrivingControls::AccelerateUp)
        .Op("BrakeDown", &DrivingControls::BrakeDown)
        .Op("BrakeUp", &DrivingControls::BrakeUp)
        .Op("SetWheel", &DrivingControls::SetWheel);
}

}  // namespace busline
