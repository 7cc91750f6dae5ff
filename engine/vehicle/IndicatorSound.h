#pragma once
#include "core/Component.h"
#include "core/TypeRegistry.h"

namespace busline {

class AudioSource;
class CarController;

// The relay's tick and tock while the car's indicator (or hazard) is on: the
// source loops a tick-tock clip (tick at its start, tock halfway), pitched so
// one loop lasts one blink and held on the lamps' phase, so the tick lands as
// the lamps light and the tock as they go dark. Silent when the indicator is off.
class IndicatorSound : public Component {
public:
    // Empty: the CarController on this object or above it.
    Ref<CarController> car;
    // Empty: the AudioSource on this object. Its clip is the tick-tock loop.
    Ref<AudioSource> source;

    void Start() override;
    void LateUpdate() override;

    static void Describe(TypeBuilder<IndicatorSound>& t);

private:
    void Follow(AudioSource& out, const CarController& blinker);
};

}  // namespace busline
