#pragma once
#include "core/Component.h"
#include "core/TypeRegistry.h"
#include "sky/SkyModel.h"

namespace busline {

// The scene's sky: a time of day in hours and the sun's peak intensity. While
// updateSky is on it advances the clock by hoursPerSecond of game time and
// wraps it into 0..24 once per frame, so code that adds to timeOfDay may run
// past 24. Renderers read lighting().
class Sky : public Component {
public:
    float timeOfDay = 12.0f;
    float sunIntensity = 1.0f;
    bool updateSky = true;
    float hoursPerSecond = 0.0f;

    static void Describe(TypeBuilder<Sky>& t);

    void setTimeOfDay(float hours) { timeOfDay = hours; }
    // Derived from the wrapped hour, whatever timeOfDay holds right now.
    SkyLighting lighting() const { return EvaluateSky(timeOfDay, sunIntensity); }
    bool isNight() const { return lighting().sunElevation < 0.0f; }

    void Update() override;
};

}  // namespace busline
