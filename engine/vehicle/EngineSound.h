#pragma once
#include "core/Component.h"
#include "core/TypeRegistry.h"

namespace busline {

class AudioSource;
class CarController;

// The engine's hum: pitch follows the engine speed, loudness the throttle,
// silence with the engine off.
class EngineSound : public Component {
public:
    Ref<AudioSource> source;
    Ref<CarController> car;
    float idlePitch = 0.7f;
    float maxPitch = 2.2f;
    float idleVolume = 0.35f;

    void LateUpdate() override;
    static void Describe(TypeBuilder<EngineSound>& t);
};

}  // namespace busline
