#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

namespace busline {

// An RGBA8 picture, row 0 at the bottom.
struct Pixels {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;

    std::uint8_t alphaAt(int x, int y) const { return rgba[static_cast<std::size_t>((y * width + x) * 4 + 3)]; }
};

// The built-in UI sprites drawn by code at a chosen size, so they stay sharp
// however large they are drawn: white, circle/knob (a disc), ring, rounded
// (a rounded rectangle, corners a quarter of the side, for slicing),
// rounded-outline, shadow (a soft dark rounded rectangle), checkmark, arrow
// (pointing up), and the HUD's icons (IconPixels). White with the shape in
// alpha, anti-aliased; unknown names are plain white.
class SpritePixels {
public:
    static constexpr int kSize = 64;
    static Pixels Builtin(std::string_view name, int size = kSize);
};

}  // namespace busline
