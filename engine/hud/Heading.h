#pragma once
#include <cmath>

#include "core/Math.h"

namespace busline {

// Degrees into 0..360.
inline float WrapDegrees(float degrees) {
    const float wrapped = std::fmod(degrees, 360.0f);
    return wrapped < 0.0f ? wrapped + 360.0f : wrapped;
}

// Compass heading of a direction: 0 north (+Z), 90 east (+X), clockwise seen
// from above.
inline float HeadingDegrees(const Vec3& forward) {
    if (forward.x == 0.0f && forward.z == 0.0f) return 0.0f;
    return WrapDegrees(glm::degrees(std::atan2(forward.x, forward.z)));
}

}  // namespace busline
