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

// Feeds the player's input into a vehicle each physics step. The on-screen
// buttons call the operations below (press and release).
class DrivingControls : public Component {
public:
    Ref<CarController> vehicle;
    DriverInput input;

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
    static void Describe(TypeBuilder<DrivingControls>& t);
};

}  // namespace busline
