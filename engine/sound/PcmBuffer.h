#pragma once
#include <cstddef>
#include <vector>

namespace busline {

// The rate every sound is made at and mixed at, so playing never converts
// rates except for pitch.
inline constexpr int kSoundSampleRate = 48000;

// Mono float samples of one sound.
struct PcmBuffer {
    std::vector<float> samples;
    int sampleRate = kSoundSampleRate;

    std::size_t frames() const { return samples.size(); }
    float seconds() const { return static_cast<float>(samples.size()) / static_cast<float>(sampleRate); }
    // The largest absolute sample; 0 for silence.
    float Peak() const;
};

}  // namespace busline
