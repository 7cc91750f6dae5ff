#include "sky/SkyModel.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace busline {
namespace {

// How far the noon sun leans toward the south: a mid-latitude town.
constexpr float kNoonTiltRadians = 0.45f;

struct ColorKey {
    float elevation;
    Color color;
};

// Colours keyed by the sun's elevation, so dawn and dusk match.
template <std::size_t N>
Color Gradient(const std::array<ColorKey, N>& keys, float elevation) {
    if (elevation <= keys.front().elevation) return keys.front().color;
    for (std::size_t i = 1; i < N; ++i) {
        if (elevation > keys[i].elevation) continue;
        const ColorKey& a = keys[i - 1];
        const ColorKey& b = keys[i];
        const float u = (elevation - a.elevation) / (b.elevation - a.elevation);
        return {a.color.r + (b.color.r - a.color.r) * u, a.color.g + (b.color.g - a.color.g) * u,
                a.color.b + (b.color.b - a.color.b) * u, 1.0f};
    }
    return keys.back().color;
}

constexpr std::array<ColorKey, 4> kSunColor{{
    {-0.05f, {1.00f, 0.40f, 0.15f}},
    {0.05f, {1.00f, 0.55f, 0.30f}},
    {0.25f, {1.00f, 0.85f, 0.65f}},
    {0.60f, {1.00f, 0.97f, 0.92f}},
}};
constexpr std::array<ColorKey, 4> kSkyTop{{
    {-0.30f, {0.01f, 0.02f, 0.06f}},
    {0.00f, {0.18f, 0.22f, 0.42f}},
    {0.25f, {0.25f, 0.45f, 0.80f}},
    {0.60f, {0.20f, 0.45f, 0.90f}},
}};
constexpr std::array<ColorKey, 5> kSkyHorizon{{
    {-0.30f, {0.03f, 0.04f, 0.09f}},
    {-0.05f, {0.35f, 0.22f, 0.25f}},
    {0.05f, {0.95f, 0.55f, 0.30f}},
    {0.25f, {0.75f, 0.80f, 0.88f}},
    {0.60f, {0.70f, 0.82f, 0.95f}},
}};
constexpr std::array<ColorKey, 4> kAmbient{{
    {-0.30f, {0.04f, 0.05f, 0.09f}},
    {0.00f, {0.30f, 0.26f, 0.28f}},
    {0.25f, {0.48f, 0.52f, 0.60f}},
    {0.60f, {0.55f, 0.60f, 0.68f}},
}};

float SmoothStep(float edge0, float edge1, float x) {
    const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

// Fog takes the horizon's hue, washed toward grey as haze does.
Color FogFrom(const Color& horizon) {
    constexpr float kHaze = 0.25f;
    const float grey = (horizon.r + horizon.g + horizon.b) / 3.0f;
    return {horizon.r + (grey - horizon.r) * kHaze, horizon.g + (grey - horizon.g) * kHaze,
            horizon.b + (grey - horizon.b) * kHaze, 1.0f};
}

}  // namespace

float WrapHour(float hour) {
    if (!std::isfinite(hour)) return 0.0f;
    const float wrapped = std::fmod(hour, kHoursPerDay);
    return wrapped < 0.0f ? wrapped + kHoursPerDay : wrapped;
}

Vec3 SunDirection(float hour) {
    // 0 at sunrise (6), a quarter turn at noon, half a turn at sunset (18).
    const float angle = (WrapHour(hour) - 6.0f) / 12.0f * std::numbers::pi_v<float>;
    const float arc = std::sin(angle);
    return glm::normalize(Vec3{std::cos(angle), arc * std::cos(kNoonTiltRadians), -arc * std::sin(kNoonTiltRadians)});
}

SkyLighting EvaluateSky(float hour, float peakSunIntensity) {
    SkyLighting s;
    s.towardSun = SunDirection(hour);
    s.sunElevation = s.towardSun.y;
    const float e = s.sunElevation;
    s.sunColor = Gradient(kSunColor, e);
    // Fades in through twilight; a sun on the horizon still lights a little.
    s.sunIntensity = std::max(peakSunIntensity, 0.0f) * SmoothStep(-0.05f, 0.35f, e);
    s.ambientColor = Gradient(kAmbient, e);
    s.skyTopColor = Gradient(kSkyTop, e);
    s.skyHorizonColor = Gradient(kSkyHorizon, e);
    s.fogColor = FogFrom(s.skyHorizonColor);
    return s;
}

}  // namespace busline
