#include "vehicle/IndicatorSound.h"

#include <algorithm>
#include <cmath>

#include "audio/AudioSource.h"
#include "core/Engine.h"
#include "core/GameObject.h"
#include "vehicle/CarController.h"

namespace busline {
namespace {

// How far the loop may wander from the lamps (in clip seconds) before it is
// put back; float drift stays far below this, a pause or a new period does not.
constexpr float kResyncSeconds = 0.01f;

float LoopDistance(float a, float b, float length) {
    const float d = std::abs(a - b);
    return std::min(d, length - d);
}

}  // namespace

void IndicatorSound::Start() {
    if (!car) car = gameObject().GetComponentInParent<CarController>();
    if (!source) source = gameObject().GetComponent<AudioSource>();
}

void IndicatorSound::LateUpdate() {
    if (!source) return;
    const bool on = car && car->isActiveAndEnabled() && car->indicator != IndicatorState::Off;
    if (on) {
        Follow(*source, *car);
    } else if (source->isPlaying()) {
        source->Stop();
    }
}

void IndicatorSound::Follow(AudioSource& out, const CarController& blinker) {
    const AudioClip* clip = out.clip.get();
    if (!clip || clip->length <= 0.0f) return;
    // The lamps are lit for the first half of each period, counted from game time 0.
    const double period = std::max(static_cast<double>(blinker.indicatorPeriod), 0.05);
    const double phase = std::fmod(world().engine().clock().time(), period) / period;
    const float expected = static_cast<float>(phase) * clip->length;
    out.loop = true;
    out.pitch = static_cast<float>(clip->length / period);
    if (!out.isPlaying() || LoopDistance(out.time(), expected, clip->length) > kResyncSeconds) {
        out.Play();
        out.setTime(expected);
    }
}

void IndicatorSound::Describe(TypeBuilder<IndicatorSound>& t) {
    t.Field("car", &IndicatorSound::car).Field("source", &IndicatorSound::source);
}

}  // namespace busline
