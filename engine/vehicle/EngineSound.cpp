/*
 * Derives the pitch and volume of an AudioSource from the car once per frame, with stand-by engine
 * limits while the car has no vehicle.
 */
#include "vehicle/EngineSound.h"

#include <algorithm>

#include "audio/AudioSource.h"
#include "vehicle/CarController.h"

namespace busline {

void EngineSound::LateUpdate() {
    if (!source || !car) return;
    const Vehicle* v = car->vehicle();
    const float maxRpm = v ? v->Model().engine.maxRpm : 2300.0f;
    const float idleRpm = v ? v->Model().engine.idleRpm : 600.0f;
    const float rpm = std::max(car->engineRpm(), idleRpm);
    // With limits 600 and 2300, 1450 rpm is load 0.5 and, by default, pitch 1.45. The floor of 1
    // on the divisor prevents dividing by zero when both limits are equal.
    const float load = std::clamp((rpm - idleRpm) / std::max(maxRpm - idleRpm, 1.0f), 0.0f, 1.0f);
    source->pitch = idlePitch + (maxPitch - idlePitch) * load;
    source->setVolume(car->engineRunning ? idleVolume + (1.0f - idleVolume) * car->controls.throttle : 0.0f);
}

void EngineSound::Describe(TypeBuilder<EngineSound>& t) {
    t.Field("source", &EngineSound::source)
        .Field("car", &EngineSound::car)
        .Field("idlePitch", &EngineSound::idlePitch)
        .Field("maxPitch", &EngineSound::maxPitch)
        .Field("idleVolume", &EngineSound::idleVolume);
}

}  // namespace busline
