#pragma once

namespace busline {

class Engine;

// The stored steering mode ("Controls": 0 on-screen buttons, 1 steering
// wheel, 2 tilt) as the vehicle package's two steering flags.
class SteeringModes {
public:
    static void Apply(Engine& engine, int mode);
};

}  // namespace busline
