#pragma once
#include "core/Math.h"

namespace busline {

// An axis-aligned rectangle in screen pixels: origin at the bottom-left of the
// window, y up (anchors read the same way: (0, 0) bottom-left, (1, 1) top-right).
struct Rect {
    Vec2 min{0.0f, 0.0f};
    Vec2 max{0.0f, 0.0f};

    static Rect FromPositionSize(Vec2 position, Vec2 size) { return {position, position + size}; }

    Vec2 size() const { return max - min; }
    float width() const { return max.x - min.x; }
    float height() const { return max.y - min.y; }
    Vec2 center() const { return (min + max) * 0.5f; }
    // Half-open, so two rectangles sharing an edge never both take a point.
    bool Contains(Vec2 p) const { return p.x >= min.x && p.x < max.x && p.y >= min.y && p.y < max.y; }
    // (0, 0) at min, (1, 1) at max; (0, 0) for an empty rectangle.
    Vec2 Normalized(Vec2 p) const {
        const Vec2 s = size();
        return {s.x > 0.0f ? (p.x - min.x) / s.x : 0.0f, s.y > 0.0f ? (p.y - min.y) / s.y : 0.0f};
    }
};

}  // namespace busline
