/*
 * Turns integers into repeatable numbers without any stored state. Hash mixes three integers into
 * 32 bits, Unit and Pick reduce those to a fraction or an index, and Smooth blends Unit over the
 * corners of a grid cell.
 */
#include "roads/StableNoise.h"

#include <cmath>

namespace busline {

std::uint32_t StableNoise::Hash(int a, int b, int c) {
    // Small avalanche mix (after the well-known 32-bit finalisers).
    std::uint32_t h = static_cast<std::uint32_t>(a) * 0x8da6b343u ^ static_cast<std::uint32_t>(b) * 0xd8163841u ^
                      static_cast<std::uint32_t>(c) * 0xcb1ab31fu;
    h ^= h >> 16;
    h *= 0x7feb352du;
    h ^= h >> 15;
    h *= 0x846ca68bu;
    h ^= h >> 16;
    return h;
}

// Keeps the top 24 bits, which a float holds exactly, so the result stops at 16777215 / 16777216
// and never rounds up to 1.
float StableNoise::Unit(int a, int b, int c) { return static_cast<float>(Hash(a, b, c) >> 8) / 16777216.0f; }

int StableNoise::Pick(int count, int a, int b, int c) {
    return count <= 1 ? 0 : static_cast<int>(Hash(a, b, c) % static_cast<std::uint32_t>(count));
}

float StableNoise::Smooth(float x, float z, float cell, int salt) {
    const float u = x / cell, v = z / cell;
    // Floor, not a plain cast, keeps the fraction within 0 to 1 for negative coordinates too.
    const float fu = std::floor(u), fv = std::floor(v);
    const int i = static_cast<int>(fu), k = static_cast<int>(fv);
    auto ease = [](float t) { return t * t * (3.0f - 2.0f * t); };
    const float tu = ease(u - fu), tv = ease(v - fv);
    const float a = Unit(i, k, salt), b = Unit(i + 1, k, salt), c = Unit(i, k + 1, salt), d = Unit(i + 1, k + 1, salt);
    return (a + (b - a) * tu) + ((c + (d - c) * tu) - (a + (b - a) * tu)) * tv;
}

}  // namespace busline
