/*
 * Packs pictures into shared texture pages. Add asks the newest page's packer for a spot, opens
 * another page if that fails, uploads the pixels and returns the spot as texture coordinates.
 * Older pages are not tried again, and no picture is ever removed.
 */
#include "gfx/UiAtlas.h"

#include <algorithm>

namespace busline {
namespace {
// The picture with its outermost rows and columns repeated once round it.
std::vector<std::uint8_t> Extruded(int width, int height, const std::uint8_t* rgba) {
    const int w = width + 2, h = height + 2;
    std::vector<std::uint8_t> out(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    for (int y = 0; y < h; ++y) {
        // Output row 0 and the last one clamp onto the picture's own edge rows: for height 3, rows
        // 0 to 4 read 0, 0, 1, 2, 2.
        const int from = std::clamp(y - 1, 0, height - 1);
        for (int x = 0; x < w; ++x) {
            const std::uint8_t* texel = rgba + (static_cast<std::size_t>(from) * width + static_cast<std::size_t>(std::clamp(x - 1, 0, width - 1))) * 4;
            std::copy_n(texel, 4, out.begin() + static_cast<std::ptrdiff_t>((static_cast<std::size_t>(y) * w + static_cast<std::size_t>(x)) * 4));
        }
    }
    return out;
}
}  // namespace

std::optional<AtlasRegion> UiAtlas::Add(int width, int height, const std::uint8_t* rgba, bool extrude) {
    if (width <= 0 || height <= 0) return std::nullopt;
    const int rim = extrude ? 1 : 0;
    const int w = width + 2 * rim, h = height + 2 * rim;
    std::optional<AtlasPacker::Spot> spot;
    Page* page = pages_.empty() ? nullptr : pages_.back().get();
    if (page) spot = page->packer.Place(w, h);
    if (!spot) {
        // An oversized picture gets a larger page: 1200 x 30 without a rim opens one 1202 on a
        // side.
        const int side = std::max({kPageSize, w + 2, h + 2});
        const std::vector<std::uint8_t> clear(static_cast<std::size_t>(side) * static_cast<std::size_t>(side) * 4, 0);
        // Pages sit behind pointers because regions keep the address of a page's texture, which
        // must survive growth of the vector.
        pages_.push_back(std::make_unique<Page>(Page{Texture(side, side, clear.data()), AtlasPacker(side, side)}));
        page = pages_.back().get();
        spot = page->packer.Place(w, h);
        if (!spot) return std::nullopt;
    }
    if (extrude) {
        page->texture.Update(spot->x, spot->y, w, h, Extruded(width, height, rgba).data());
    } else {
        page->texture.Update(spot->x, spot->y, width, height, rgba);
    }
    const float pw = float(page->packer.width()), ph = float(page->packer.height());
    // Steps past the rim, so the region covers only the picture itself.
    const int x = spot->x + rim, y = spot->y + rim;
    return AtlasRegion{&page->texture, {float(x) / pw, float(y) / ph, float(x + width) / pw, float(y + height) / ph}};
}

}  // namespace busline
