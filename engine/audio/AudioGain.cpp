/*
 * Combines volumes, group decibels and distance into one linear gain; mute returns zero at once.
 */
#include "audio/AudioGain.h"

#include <algorithm>
#include <cmath>

#include "audio/AudioMixer.h"

namespace busline {

float DbToLinear(float db) {
    if (db <= AudioMixer::kSilentDb) return 0.0f;
    return std::pow(10.0f, db / 20.0f);
}

float LinearRolloff(float distance, float minDistance, float maxDistance) {
    // The division runs only for a distance strictly between the two limits, so equal limits never
    // divide by zero.
    if (distance <= minDistance) return 1.0f;
    if (distance >= maxDistance) return 0.0f;
    return 1.0f - (distance - minDistance) / (maxDistance - minDistance);
}

float ComputeGain(const GainInputs& in) {
    if (in.mute) return 0.0f;
    const float blend = std::clamp(in.spatialBlend, 0.0f, 1.0f);
    // The blend scales the loss: a rolloff of 0.4 at blend 0.5 gives 1 - 0.6 * 0.5 = 0.7.
    const float attenuation = 1.0f + (LinearRolloff(in.distance, in.minDistance, in.maxDistance) - 1.0f) * blend;
    const float gain = std::clamp(in.volume, 0.0f, 1.0f) * std::max(in.volumeScale, 0.0f) * DbToLinear(in.groupDb) *
                       std::clamp(in.listenerVolume, 0.0f, 1.0f) * attenuation;
    return std::max(gain, 0.0f);
}

}  // namespace busline
