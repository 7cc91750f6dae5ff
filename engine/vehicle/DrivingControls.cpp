#include "vehicle/DrivingControls.h"

#include <algorithm>

#include "core/Engine.h"
#include "vehicle/CarController.h"

namespace busline {

SteeringSettings& SteeringSettings::Of(Engine& engine) {
    if (auto* s = engine.system<SteeringSettings>()) return *s;
    return engine.AddSystem(std::make_unique<SteeringSettings>());
}

VehicleControls MapDriverInput(SteeringMode mode, const DriverInput& in, int gear) {
    float screenSteer = 0.0f;
    switch (mode) {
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

void DrivingControls::FixedUpdate() {
    if (!vehicle) return;
    const SteeringMode mode = SteeringSettings::Of(world().engine()).mode();
    vehicle->controls = MapDriverInput(mode, input, vehicle->controls.gear);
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
