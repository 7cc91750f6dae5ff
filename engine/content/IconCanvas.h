#pragma once
#include <vector>

#include "core/Math.h"
#include "content/SdfShapes.h"
#include "content/SpritePixels.h"

namespace busline {

// Paints a sprite from distance shapes in layers, at any pixel size, each
// edge anti-aliased over one pixel. Shapes use the unit square ((0, 0)
// bottom-left), so one drawing serves every size. Grey shades stay grey
// for the image colour to tint; colours are for pictures that carry their
// own (the mood faces).
class IconCanvas {
public:
    explicit IconCanvas(int size);

    IconCanvas& Fill(const sdf::Shape& shape, float shade = 1.0f);
    IconCanvas& Fill(const sdf::Shape& shape, const Color& color);
    // Clears what is under the shape back to transparent.
    IconCanvas& Cut(const sdf::Shape& shape);
    // A soft fall-off outside the shape over `spread` (unit square), for shadows.
    IconCanvas& Blur(const sdf::Shape& shape, float spread, float opacity);

    int size() const { return size_; }
    // Straight (not premultiplied) alpha, row 0 at the bottom.
    Pixels Finish() const;

private:
    template <class Coverage>
    void Paint(const Color& color, Coverage&& coverage);

    int size_;
    std::vector<Vec4> premultiplied_;
};

}  // namespace busline
