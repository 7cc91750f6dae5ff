/*
 * Rescales a stick vector by length alone, keeping its direction.
 */
#include "hud/StickShaping.h"

#include <algorithm>
#include <cmath>

namespace busline {

Vec2 ShapeStick(Vec2 raw, float deadZone) {
    const float length = glm::length(raw);
    if (!std::isfinite(length) || length <= 0.0f) return Vec2{0.0f};
    const float capped = std::min(length, 1.0f);
    // The 0.99 cap keeps the divisor above zero. With a zone of 0.2, a length of 0.6 gives 0.5.
    const float zone = std::clamp(deadZone, 0.0f, 0.99f);
    if (capped < zone) return Vec2{0.0f};
    return raw / length * ((capped - zone) / (1.0f - zone));
}

}  // namespace busline
