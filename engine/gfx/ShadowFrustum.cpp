#include "gfx/ShadowFrustum.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

namespace busline {
namespace {
// A rotation looking along -towardSun; fixed for a given sun so the texel grid is too.
Mat4 SunRotation(const Vec3& towardSun) {
    const Vec3 look = -glm::normalize(towardSun);
    const Vec3 up = std::abs(look.z) < 0.99f ? kForward : kRight;
    return glm::lookAt(Vec3(0.0f), look, up);
}

float Snap(float value, float step) { return std::floor(value / step) * step; }
}  // namespace

float ShadowFrustum::CoverRadius(float verticalFovDegrees, float aspect, float distance, float& centerAhead) {
    // The widest ray of the view goes through a corner of the screen.
    const float tanV = std::tan(glm::radians(std::clamp(verticalFovDegrees, 1.0f, 170.0f) * 0.5f));
    const float tanH = tanV * std::max(aspect, 0.01f);
    const float cosCorner = 1.0f / std::sqrt(1.0f + tanV * tanV + tanH * tanH);
    // A sphere through the camera and the far corner rays; a very wide lens
    // is better served by a sphere round the camera itself.
    if (cosCorner > 0.5f) {
        centerAhead = distance / (2.0f * cosCorner);
        return centerAhead;
    }
    centerAhead = 0.0f;
    return distance;
}

ShadowFrustum ShadowFrustum::Fit(const Lens& lens, const Vec3& towardSun, float distance, int resolution) {
    ShadowFrustum f;
    float ahead = 0.0f;
    f.radius = CoverRadius(lens.verticalFovDegrees, lens.aspect, std::max(distance, 1.0f), ahead);
    f.center = lens.position + glm::normalize(lens.forward) * ahead;
    f.texelSize = 2.0f * f.radius / float(std::max(resolution, 1));

    const Mat4 rotation = SunRotation(towardSun);
    const Vec3 c = Vec3(rotation * Vec4(f.center, 1.0f));
    const float x = Snap(c.x, f.texelSize), y = Snap(c.y, f.texelSize);
    const float r = f.radius;
    // View space looks down -Z: depth runs from beyond the box toward the sun to its far side.
    const Mat4 projection = glm::ortho(x - r, x + r, y - r, y + r, -c.z - r - kCasterReach, -c.z + r);
    f.viewProjection = projection * rotation;
    return f;
}

}  // namespace busline
