#pragma once
#include <vector>

#include "core/Math.h"
#include "ui/Rect.h"

namespace busline {

// One piece of a sliced image: where it goes and which part of the texture
// it shows (u0, v0, u1, v1).
struct SlicePiece {
    Rect rect;
    Vec4 uv;
};

// Cuts `rect` into up to nine pieces so corners keep their size and edges
// stretch one way only. Borders are left, bottom, right, top: on screen in
// pixels, in the texture as fractions of it. A rectangle narrower or lower
// than its two borders shrinks them alike, so corners never overlap.
// Empty pieces are left out.
class NineSlice {
public:
    static std::vector<SlicePiece> Cut(const Rect& rect, Vec4 screenBorder, Vec4 uvBorder);
};

}  // namespace busline
