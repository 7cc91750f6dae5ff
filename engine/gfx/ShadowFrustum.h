#pragma once
#include "core/Math.h"

namespace busline {

// The sun's view for the shadow map: an orthographic box around the part of
// the camera's view nearer than `distance`. Its size depends only on the lens
// and the distance, never on where the camera turns, and it moves in whole
// shadow-map texels, so shadow edges keep still while the camera drives on.
struct ShadowFrustum {
    struct Lens {
        Vec3 position{0.0f};
        Vec3 forward{0.0f, 0.0f, 1.0f};
        float verticalFovDegrees = 60.0f;
        float aspect = 1.0f;
    };

    // Casters this far beyond the box toward the sun still land in the map (tall buildings).
    static constexpr float kCasterReach = 60.0f;

    Mat4 viewProjection{1.0f};  // world to clip space: x, y and depth in -1..1
    Vec3 center{0.0f};          // of the covered sphere, before snapping
    float radius = 0.0f;        // of the covered sphere
    float texelSize = 0.0f;     // metres per texel

    static ShadowFrustum Fit(const Lens& lens, const Vec3& towardSun, float distance, int resolution);
    // Radius of the smallest sphere, centred on the view axis, holding every
    // point of the view within `distance` of the camera.
    static float CoverRadius(float verticalFovDegrees, float aspect, float distance, float& centerAhead);
};

}  // namespace busline
