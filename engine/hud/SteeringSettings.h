#pragma once
#include "core/EngineSystem.h"

namespace busline {

class Engine;

enum class SteeringMode { Buttons = 0, Wheel = 1, Tilt = 2 };

// The player's steering choice for the whole game: the driving controls
// read it and the driving screen shows the matching on-screen set.
class SteeringSettings : public EngineSystem {
public:
    static SteeringSettings& Of(Engine& engine);

    bool tiltSteering = false;
    bool steeringWheelSteering = false;

    SteeringMode mode() const {
        if (tiltSteering) return SteeringMode::Tilt;
        return steeringWheelSteering ? SteeringMode::Wheel : SteeringMode::Buttons;
    }
    void setMode(SteeringMode mode) {
        tiltSteering = mode == SteeringMode::Tilt;
        steeringWheelSteering = mode == SteeringMode::Wheel;
    }
};

}  // namespace busline
