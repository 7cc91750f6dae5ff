#pragma once
#include <algorithm>
#include <cmath>

#include "core/Math.h"

namespace busline::camera_angles {

// Heading and pitch read from a rotation's forward direction, in degrees.
// Euler extraction flips yaw past 90 degrees, so the helpers below work
// from the forward vector instead. Positive pitch looks down.
inline float YawOf(const Quat& q) {
    const Vec3 f = q * kForward;
    return glm::degrees(std::atan2(f.x, f.z));
}
inline float PitchOf(const Quat& q) {
    const Vec3 f = q * kForward;
    return glm::degrees(-std::asin(std::clamp(f.y, -1.0f, 1.0f)));
}
// Pitch about the local right axis, then yaw about the world vertical.
inline Quat FromPitchYaw(float pitchDegrees, float yawDegrees) {
    return glm::angleAxis(glm::radians(yawDegrees), kUp) * glm::angleAxis(glm::radians(pitchDegrees), kRight);
}

// Wraps once into -360..360, then limits.
inline float ClampAngle(float angle, float min, float max) {
    if (angle < -360.0f) angle += 360.0f;
    if (angle > 360.0f) angle -= 360.0f;
    return std::clamp(angle, min, max);
}

// Interpolates along the shorter way round; t is limited to 0..1.
inline float LerpAngle(float from, float to, float t) {
    float delta = std::fmod(to - from, 360.0f);
    if (delta < 0.0f) delta += 360.0f;
    if (delta > 180.0f) delta -= 360.0f;
    return from + delta * std::clamp(t, 0.0f, 1.0f);
}

}  // namespace busline::camera_angles
