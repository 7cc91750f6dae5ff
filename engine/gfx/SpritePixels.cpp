/*
 * Rasterises the built-in UI shapes from formulas. Each shape is a signed distance function that
 * FromDistance samples at every pixel centre and turns into alpha. Rows run upward from y = 0 at
 * the bottom, as the UI's quads show them, so the arrow points up.
 */
#include "gfx/SpritePixels.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "core/Math.h"

namespace busline {
namespace {
// Fills by a signed distance (negative inside) in pixels, one pixel of edge.
Pixels FromDistance(int size, const std::function<float(Vec2)>& distance) {
    // Colour stays white throughout and only alpha varies, so filtered edges take no dark fringe
    // and a tint shows unchanged.
    Pixels p{size, size, std::vector<std::uint8_t>(static_cast<std::size_t>(size * size * 4), 255)};
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const float d = distance({float(x) + 0.5f, float(y) + 0.5f});
            // Distance -0.5 gives alpha 1, 0 gives 0.5 (stored as 128) and 0.5 gives 0.
            const float a = std::clamp(0.5f - d, 0.0f, 1.0f);
            p.rgba[static_cast<std::size_t>((y * size + x) * 4 + 3)] = static_cast<std::uint8_t>(std::lround(a * 255.0f));
        }
    }
    return p;
}

float SegmentDistance(Vec2 p, Vec2 a, Vec2 b) {
    const Vec2 ab = b - a;
    // Clamping keeps the nearest point between the ends, which rounds the stroke's caps. The ends
    // must differ, or this divides by zero.
    const float t = std::clamp(glm::dot(p - a, ab) / glm::dot(ab, ab), 0.0f, 1.0f);
    return glm::length(p - (a + ab * t));
}
}  // namespace

Pixels SpritePixels::Builtin(std::string_view name) {
    const float s = float(kSize);
    const Vec2 c(s * 0.5f);
    if (name == "builtin:circle" || name == "builtin:knob") {
        // The extra half pixel lets the edge fade out within the picture: at s = 64 the radius is
        // 31.5 and alpha reaches 0 at 32.
        return FromDistance(kSize, [&](Vec2 p) { return glm::length(p - c) - s * 0.5f + 0.5f; });
    }
    if (name == "builtin:rounded") {
        const float r = s * 0.25f;
        return FromDistance(kSize, [&](Vec2 p) {
            // Measures from an inner box shrunk by the radius; at s = 64, r is 16 and the box's
            // half size 15.5.
            const Vec2 q = glm::abs(p - c) - Vec2(s * 0.5f - r - 0.5f);
            return glm::length(glm::max(q, Vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - r;
        });
    }
    if (name == "builtin:checkmark") {
        return FromDistance(kSize, [&](Vec2 p) {
            return std::min(SegmentDistance(p, {s * 0.15f, s * 0.5f}, {s * 0.4f, s * 0.2f}), SegmentDistance(p, {s * 0.4f, s * 0.2f}, {s * 0.85f, s * 0.8f})) -
                   s * 0.08f;
        });
    }
    if (name == "builtin:arrow") {
        return FromDistance(kSize, [&](Vec2 p) {
            // Inside the triangle (0.1,0.15) (0.9,0.15) (0.5,0.9): the largest edge distance.
            const Vec2 a{s * 0.1f, s * 0.15f}, b{s * 0.9f, s * 0.15f}, t{s * 0.5f, s * 0.9f};
            auto edge = [&](Vec2 from, Vec2 to) {
                // This normal points outward only for corners given counter-clockwise; the other
                // order would flip the sign.
                const Vec2 n = glm::normalize(Vec2(to.y - from.y, from.x - to.x));
                return glm::dot(p - from, n);
            };
            return std::max({edge(a, b), edge(b, t), edge(t, a)});
        });
    }
    return Pixels{4, 4, std::vector<std::uint8_t>(64, 255)};
}

}  // namespace busline
