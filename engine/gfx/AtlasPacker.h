#pragma once
#include <optional>
#include <vector>

#include "core/Math.h"

namespace busline {

// Places rectangles on a page in rows (shelves) stacked top to bottom, each
// filled left to right. A rectangle goes into the lowest row it fits that is
// not much taller than itself, else opens a row of its own height (rounded
// up a little, so glyphs of one size share one), so small glyphs never sit
// in rows made for large icons. Each keeps `padding` clear pixels round it,
// so filtering never reaches a neighbour.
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

    // Row heights are multiples of this.
    static constexpr int kRowStep = 8;

private:
    struct Row {
        int y = 0, height = 0, used = 0;
    };
    Row* OpenRow(int height);

    int width_, height_, padding_;
    std::vector<Row> rows_;
    int rowsEnd_ = 0;  // where the next row starts
};

}  // namespace busline
