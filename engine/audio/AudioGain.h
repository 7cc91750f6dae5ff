#pragma once

namespace busline {

// What decides how loud a source reaches the listener.
struct GainInputs {
    float volume = 1.0f;       // the source's, 0..1
    float volumeScale = 1.0f;  // a one-shot's extra scale
    bool mute = false;
    float groupDb = 0.0f;  // the mixer group's volume, parents included
    float listenerVolume = 1.0f;
    float spatialBlend = 0.0f;  // 0 flat 2D, 1 fully 3D
    float minDistance = 1.0f;
    float maxDistance = 500.0f;
    float distance = 0.0f;  // to the listener
};

// 10^(dB/20); at or below the mixer's silent level, 0.
float DbToLinear(float db);
// 1 up to minDistance, falling in a straight line to 0 at maxDistance.
float LinearRolloff(float distance, float minDistance, float maxDistance);
// The linear gain of a source at the listener, 0..1 for inputs in range.
float ComputeGain(const GainInputs& in);

}  // namespace busline
