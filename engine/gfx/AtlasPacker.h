#pragma once
#include <optional>

#include "core/Math.h"

namespace busline {

// Places rectangles on a page in rows (shelves), left to right, a new row
// under the tallest of the last when one is full. Each keeps `padding` clear
// pixels round it, so filtering never reaches a neighbour.
class AtlasPacker {
public:
    struct Spot {
        int x = 0, y = 0;
    };

    AtlasPacker(int width, int height, int padding = 1) : width_(width), height_(height), padding_(padding) {}

    // Nullopt when the page has no room left for it.
    std::optional<Spot> Place(int width, int height);
    int width() const { return width_; }
    int height() const { return height_; }

private:
    int width_, height_, padding_;
    int rowX_ = 0, rowY_ = 0, rowHeight_ = 0;
};

}  // namespace busline
