#pragma once
#include <span>

#include "sound/PcmBuffer.h"

namespace busline {

// Keeps a stereo mix under a ceiling without hard clipping. When a frame would
// go over, the gain drops at once to what that frame needs, is held there a
// little longer than the slowest swell of an engine hum, then recovers
// smoothly: many loud sounds at once come out quieter with their shape kept,
// instead of squared off. A mix that stays under the ceiling passes untouched.
class PeakLimiter {
public:
    static constexpr float kCeiling = 0.95f;

    explicit PeakLimiter(float holdSeconds = 0.1f, float releaseSeconds = 0.3f, int sampleRate = kSoundSampleRate);

    // Interleaved stereo, in place; the gain carries on across calls.
    void Process(std::span<float> interleaved);
    // 1 while nothing is being held down.
    float gain() const { return gain_; }

private:
    float gain_ = 1.0f;
    int holdFrames_;
    int heldFor_ = 0;
    float recovery_;  // fraction of the way back to 1 per frame
};

}  // namespace busline
