/*
 * Rasterises signed distance shapes into a square pixel buffer held as premultiplied colour. Fill
 * and Blur turn distance into coverage and hand it to Paint, which lays the colour over what is
 * there, while Cut scales the buffer down. The calls act at once, so their order is the layer
 * order. Finish converts a copy to straight 8-bit RGBA and leaves the canvas as it was.
 */
#include "content/IconCanvas.h"

#include <algorithm>
#include <cmath>

namespace busline {

IconCanvas::IconCanvas(int size) : size_(std::max(size, 1)), premultiplied_(static_cast<std::size_t>(size_ * size_), Vec4(0.0f)) {}

template <class Coverage>
void IconCanvas::Paint(const Color& color, Coverage&& coverage) {
    const float px = 1.0f / static_cast<float>(size_);
    for (int y = 0; y < size_; ++y) {
        for (int x = 0; x < size_; ++x) {
            // Samples at the pixel centre; the colour's own alpha scales the coverage.
            const float c = coverage(Vec2((float(x) + 0.5f) * px, (float(y) + 0.5f) * px), px) * color.a;
            if (c <= 0.0f) continue;
            Vec4& out = premultiplied_[static_cast<std::size_t>(y * size_ + x)];
            out = Vec4(color.r, color.g, color.b, 1.0f) * c + out * (1.0f - c);
        }
    }
}

IconCanvas& IconCanvas::Fill(const sdf::Shape& shape, float shade) { return Fill(shape, Color{shade, shade, shade, 1.0f}); }

IconCanvas& IconCanvas::Fill(const sdf::Shape& shape, const Color& color) {
    // Distance is negative inside. Coverage is 0.5 on the edge and reaches 1 or 0 half a pixel to
    // either side.
    Paint(color, [&](Vec2 p, float px) { return std::clamp(0.5f - shape(p) / px, 0.0f, 1.0f); });
    return *this;
}

IconCanvas& IconCanvas::Cut(const sdf::Shape& shape) {
    const float px = 1.0f / static_cast<float>(size_);
    for (int y = 0; y < size_; ++y) {
        for (int x = 0; x < size_; ++x) {
            const float c = std::clamp(0.5f - shape(Vec2((float(x) + 0.5f) * px, (float(y) + 0.5f) * px)) / px, 0.0f, 1.0f);
            // Scaling the four channels together keeps the colour-to-alpha ratio, so a half-cut
            // edge keeps its hue.
            premultiplied_[static_cast<std::size_t>(y * size_ + x)] *= 1.0f - c;
        }
    }
    return *this;
}

IconCanvas& IconCanvas::Blur(const sdf::Shape& shape, float spread, float opacity) {
    Paint(Color{0.0f, 0.0f, 0.0f, opacity}, [&](Vec2 p, float) {
        // Zero on and inside the shape, giving full opacity there. The floor on spread avoids
        // dividing by zero.
        const float t = std::clamp(shape(p) / std::max(spread, 1e-4f), 0.0f, 1.0f);
        const float fade = 1.0f - t;
        return fade * fade * (3.0f - 2.0f * fade);
    });
    return *this;
}

Pixels IconCanvas::Finish() const {
    Pixels p{size_, size_, std::vector<std::uint8_t>(premultiplied_.size() * 4, 0)};
    // Half-covered white, stored as 0.5 in the four channels, comes out as 255, 255, 255, 128.
    auto byte = [](float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    for (std::size_t i = 0; i < premultiplied_.size(); ++i) {
        const Vec4& c = premultiplied_[i];
        // Transparent pixels keep the colour of their neighbours' paint (white
        // for tinted icons), so linear filtering does not darken the edges.
        const Vec4 straight = c.a > 0.0f ? Vec4(Vec3(c) / c.a, c.a) : Vec4(1.0f, 1.0f, 1.0f, 0.0f);
        for (int k = 0; k < 4; ++k) p.rgba[i * 4 + static_cast<std::size_t>(k)] = byte(straight[k]);
    }
    return p;
}

}  // namespace busline
