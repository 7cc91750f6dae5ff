#pragma once
#include "core/EngineSystem.h"

namespace busline {

class Engine;

enum class SteeringMode { Buttons = 0, Wheel = 1, Tilt = 2 };

// The vehicle package's global steering choice; the driving controls follow it.
class SteeringSettings : public EngineSystem {
public:
    static SteeringSettings& Of(Engine& engine);

    bool tiltSteering = false;
    bool steeringWheelSteering = false;

    SteeringMode mode() const {
        if (tiltSteering) return SteeringMode::Tilt;
        return steeringWheelSteering ? SteeringMode::Wheel : SteeringMode::Buttons;
    }
};

}  // namespace busline
