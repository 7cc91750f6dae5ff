/*
 * Exposes the sky's fields and one operation to the type registry, and advances the time of day
 * each frame.
 */
#include "sky/Sky.h"

#include "core/Engine.h"

namespace busline {

void Sky::Describe(TypeBuilder<Sky>& t) {
    t.Field("timeOfDay", &Sky::timeOfDay)
        .Field("sunIntensity", &Sky::sunIntensity)
        .Field("updateSky", &Sky::updateSky)
        .Field("hoursPerSecond", &Sky::hoursPerSecond)
        .Op("SetTimeOfDay", &Sky::setTimeOfDay);
}

void Sky::Update() {
    if (!updateSky) return;
    // At 23.5 hours, a step of 1 gives 24.5, which wraps to 0.5.
    timeOfDay = WrapHour(timeOfDay + hoursPerSecond * world().engine().clock().deltaTime());
}

}  // namespace busline
