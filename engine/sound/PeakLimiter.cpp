#include "sound/PeakLimiter.h"

#include <algorithm>
#include <cmath>

namespace busline {
namespace {
// A frame this close to the ceiling at the held gain renews the hold, so a
// steady loud mix keeps one gain instead of pumping.
constexpr float kRefresh = 0.99f;
}  // namespace

PeakLimiter::PeakLimiter(float holdSeconds, float releaseSeconds, int sampleRate)
    : holdFrames_(static_cast<int>(std::max(holdSeconds, 0.0f) * static_cast<float>(sampleRate))),
      recovery_(1.0f - std::exp(-1.0f / (std::max(releaseSeconds, 1e-3f) * static_cast<float>(sampleRate)))) {}

void PeakLimiter::Process(std::span<float> interleaved) {
    for (std::size_t i = 0; i + 1 < interleaved.size(); i += 2) {
        float& left = interleaved[i];
        float& right = interleaved[i + 1];
        const float peak = std::max(std::abs(left), std::abs(right));
        if (peak * gain_ > kCeiling) {
            gain_ = kCeiling / peak;
            heldFor_ = 0;
        } else if (peak * gain_ >= kRefresh * kCeiling) {
            heldFor_ = 0;  // the same loudness again: keep holding
        } else if (heldFor_ < holdFrames_) {
            ++heldFor_;
        } else {
            // Recover, but never so far that this frame goes over.
            gain_ = std::min(gain_ + (1.0f - gain_) * recovery_, peak > 0.0f ? kCeiling / peak : 1.0f);
        }
        // The clamp only absorbs rounding: the gain already brings the frame down.
        left = std::clamp(left * gain_, -kCeiling, kCeiling);
        right = std::clamp(right * gain_, -kCeiling, kCeiling);
    }
}

}  // namespace busline
