/*
 * Splits a rectangle into a three by three grid, pairing each screen piece with its part of the
 * texture. Borders are made to fit first, then four cut positions per axis give the pieces, row by
 * row from the minimum corner.
 */
#include "gfx/NineSlice.h"

#include <algorithm>
#include <array>

namespace busline {
namespace {
// Shrinks a pair of borders to fit `span`.
void Fit(float& low, float& high, float span) {
    const float total = low + high;
    if (total <= span || total <= 0.0f) return;
    // Borders of 30 and 10 in a span of 20 become 15 and 5. A negative span counts as zero.
    const float k = std::max(span, 0.0f) / total;
    low *= k;
    high *= k;
}
}  // namespace

std::vector<SlicePiece> NineSlice::Cut(const Rect& rect, Vec4 screenBorder, Vec4 uvBorder) {
    float left = std::max(screenBorder.x, 0.0f), bottom = std::max(screenBorder.y, 0.0f);
    float right = std::max(screenBorder.z, 0.0f), top = std::max(screenBorder.w, 0.0f);
    Fit(left, right, rect.width());
    Fit(bottom, top, rect.height());
    const std::array<float, 4> xs{rect.min.x, rect.min.x + left, rect.max.x - right, rect.max.x};
    const std::array<float, 4> ys{rect.min.y, rect.min.y + bottom, rect.max.y - top, rect.max.y};
    // Texture cuts do not follow the shrinking, so a squeezed corner still shows its whole part of
    // the image.
    const std::array<float, 4> us{0.0f, uvBorder.x, 1.0f - uvBorder.z, 1.0f};
    const std::array<float, 4> vs{0.0f, uvBorder.y, 1.0f - uvBorder.w, 1.0f};
    std::vector<SlicePiece> pieces;
    pieces.reserve(9);
    for (std::size_t row = 0; row < 3; ++row) {
        for (std::size_t col = 0; col < 3; ++col) {
            const Rect r{{xs[col], ys[row]}, {xs[col + 1], ys[row + 1]}};
            // A zero border or a middle squeezed to nothing ends here.
            if (r.width() <= 0.0f || r.height() <= 0.0f) continue;
            pieces.push_back({r, {us[col], vs[row], us[col + 1], vs[row + 1]}});
        }
    }
    return pieces;
}

}  // namespace busline
