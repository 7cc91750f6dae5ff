#include "gfx/AtlasPacker.h"

#include <algorithm>

namespace busline {

std::optional<AtlasPacker::Spot> AtlasPacker::Place(int width, int height) {
    const int w = width + 2 * padding_, h = height + 2 * padding_;
    if (width < 0 || height < 0 || w > width_ || h > height_) return std::nullopt;
    if (rowX_ + w > width_) {
        rowY_ += rowHeight_;
        rowX_ = 0;
        rowHeight_ = 0;
    }
    if (rowY_ + h > height_) return std::nullopt;
    const Spot spot{rowX_ + padding_, rowY_ + padding_};
    rowX_ += w;
    rowHeight_ = std::max(rowHeight_, h);
    return spot;
}

}  // namespace busline
