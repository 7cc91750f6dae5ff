/*
 * Sets both steering flags from one mode; any mode other than tilt or steering wheel clears them
 * both.
 */
#include "menus/SteeringModes.h"

#include "frame/Progress.h"
#include "vehicle/SteeringSettings.h"

namespace busline {

void SteeringModes::Apply(Engine& engine, int mode) {
    SteeringSettings& steering = SteeringSettings::Of(engine);
    steering.tiltSteering = mode == Progress::kControlsTilt;
    steering.steeringWheelSteering = mode == Progress::kControlsSteeringWheel;
}

}  // namespace busline
