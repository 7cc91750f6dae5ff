#include "gfx/AtlasPacker.h"

#include <algorithm>

namespace busline {

AtlasPacker::Row* AtlasPacker::OpenRow(int height) {
    const int rounded = (height + kRowStep - 1) / kRowStep * kRowStep;
    // The last row of a page may be cut to what is left.
    const int rowHeight = std::min(rounded, height_ - rowsEnd_);
    if (rowHeight < height) return nullptr;
    rows_.push_back({rowsEnd_, rowHeight, 0});
    rowsEnd_ += rowHeight;
    return &rows_.back();
}

std::optional<AtlasPacker::Spot> AtlasPacker::Place(int width, int height) {
    const int w = width + 2 * padding_, h = height + 2 * padding_;
    if (width < 0 || height < 0 || w > width_ || h > height_) return std::nullopt;
    Row* best = nullptr;
    for (Row& row : rows_) {
        if (row.height >= h && row.used + w <= width_ && (!best || row.height < best->height)) best = &row;
    }
    // A row more than twice its height would waste the rest: a new one, while the page has room.
    if (!best || best->height > 2 * std::max(h, kRowStep)) {
        if (Row* opened = OpenRow(h)) best = opened;
    }
    if (!best) return std::nullopt;
    const Spot spot{best->used + padding_, best->y + padding_};
    best->used += w;
    return spot;
}

}  // namespace busline
