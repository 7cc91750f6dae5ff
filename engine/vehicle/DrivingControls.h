#pragma once
#include "core/Component.h"
#include "core/TypeRegistry.h"
#include "physics/Vehicle.h"
#include "vehicle/SteeringSettings.h"

namespace busline {

class CarController;

// What the player is pressing, whatever the device: on-screen buttons, the
// on-screen wheel, the tilt of the device, keys or a gamepad.
struct DriverInput {
    bool left = false, right = false;    // steering buttons
    bool accelerate = false, brake = false;
    float wheel = 0.0f;   // on-screen wheel, -1..1
    float tilt = 0.0f;    // device tilt, -1..1
    float keyboardSteer = 0.0f, keyboardThrottle = 0.0f, keyboardBrake = 0.0f;
    bool handbrake = false;
};

// The controls for a vehicle from one frame's input in the chosen mode.
// Keys and gamepads always work alongside the on-screen controls.
VehicleControls MapDriverInput(SteeringMode mode, const DriverInput& input, int gear);

struct Pedals {
    float throttle = 0.0f, brake = 0.0f;
    int gear = 1;
};
// One forward/back lever (arrow keys, stick): it drives the way the gear
// points and brakes against it; held against the gear at a standstill it
// changes gear, as players expect from a game with an automatic box.
Pedals LeverPedals(float lever, float speedKmh, int gear);

// Feeds the player's input into a vehicle each physics step while the player
// sits in it. The on-screen buttons call the operations below (press and
// release); keys and gamepad arrive through the input axes: "Vertical" as the
// lever, "Horizontal" to steer, "Throttle" and "BrakeAxis" from the triggers,
// the "Brake" button, and "Tilt" for tilt steering.
class DrivingControls : public Component {
public:
    Ref<CarController> vehicle;
    DriverInput input;

    static constexpr float kGearChangeKmh = 1.0f;

    void LeftDown() { input.left = true; }
    void LeftUp() { input.left = false; }
    void RightDown() { input.right = true; }
    void RightUp() { input.right = false; }
    void AccelerateDown() { input.accelerate = true; }
    void AccelerateUp() { input.accelerate = false; }
    void BrakeDown() { input.brake = true; }
    void BrakeUp() { input.brake = false; }
    void SetWheel(float value) { input.wheel = value; }

    void FixedUpdate() override;
    void OnDisable() override;
    static void Describe(TypeBuilder<DrivingControls>& t);
};

}  // namespace busline
