#pragma once
// The engine's maths vocabulary. Positions in metres, angles in degrees at the
// authoring boundary (scene files, inspector-style fields) and radians inside glm.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace busline {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

struct Color {
    float r = 1.0f, g = 1.0f, b = 1.0f, a = 1.0f;
    friend bool operator==(const Color&, const Color&) = default;
};

inline Quat QuatFromEulerDegrees(const Vec3& euler) { return Quat(glm::radians(euler)); }
inline Vec3 EulerDegreesFromQuat(const Quat& q) { return glm::degrees(glm::eulerAngles(q)); }

inline constexpr Vec3 kUp{0.0f, 1.0f, 0.0f};
inline constexpr Vec3 kForward{0.0f, 0.0f, 1.0f};
inline constexpr Vec3 kRight{1.0f, 0.0f, 0.0f};

}  // namespace busline
