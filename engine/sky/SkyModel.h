#pragma once
#include "core/Math.h"

namespace busline {

inline constexpr float kHoursPerDay = 24.0f;

// What a renderer needs of the sky at one hour. World axes: +X east, +Z north,
// +Y up.
struct SkyLighting {
    Vec3 towardSun{0.0f, 1.0f, 0.0f};  // unit vector from the ground to the sun
    float sunElevation = 1.0f;         // towardSun.y: below 0 at night
    Color sunColor;
    float sunIntensity = 1.0f;  // the peak intensity dimmed by the sun's height
    Color ambientColor;
    Color skyTopColor;
    Color skyHorizonColor;
    Color fogColor;
};

// Any hour into 0..24 (24 is 0, -1 is 23).
float WrapHour(float hour);
// The sun rises in the east at 6, culminates in the south at 12 and sets in
// the west at 18; it is below the horizon from 18 to 6.
Vec3 SunDirection(float hour);
// Pure function of the hour and the peak sun intensity (the weather's say).
SkyLighting EvaluateSky(float hour, float peakSunIntensity = 1.0f);

}  // namespace busline
