/*
 * Turns linear progress into eased progress with polynomials or a cosine, each evaluated directly
 * from t with no stored state.
 */
#include "anim/Easing.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace busline {

float ApplyEase(Ease ease, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::InQuad: return t * t;
        case Ease::OutQuad: return 1.0f - (1.0f - t) * (1.0f - t);
        // The halves mirror each other and meet at 0.5: t = 0.25 gives 0.125 and t = 0.75 gives
        // 0.875.
        case Ease::InOutQuad: return t < 0.5f ? 2.0f * t * t : 1.0f - 2.0f * (1.0f - t) * (1.0f - t);
        case Ease::InCubic: return t * t * t;
        case Ease::OutCubic: {
            const float u = 1.0f - t;
            return 1.0f - u * u * u;
        }
        case Ease::InOutCubic: {
            if (t < 0.5f) return 4.0f * t * t * t;
            const float u = 1.0f - t;
            return 1.0f - 4.0f * u * u * u;
        }
        case Ease::InOutSine: return 0.5f - 0.5f * std::cos(std::numbers::pi_v<float> * t);
    }
    // Reached only by a value that is none of the enumerators.
    return t;
}

}  // namespace busline
