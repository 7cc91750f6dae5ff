#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "core/Math.h"
#include "gfx/AtlasPacker.h"
#include "gfx/Texture.h"

namespace busline {

// Where a picture sits in the atlas: its page, and its corners there
// (u0, v0 at its row 0, u1, v1 past its last row).
struct AtlasRegion {
    const Texture* page = nullptr;
    Vec4 uv{0.0f};

    // A point of the picture, 0..1 across it, on its page.
    Vec2 At(Vec2 local) const { return {uv.x + (uv.z - uv.x) * local.x, uv.y + (uv.w - uv.y) * local.y}; }
    // A part of the picture (u0, v0, u1, v1 as fractions of it) on its page.
    Vec4 Part(Vec4 local) const {
        const Vec2 a = At({local.x, local.y}), b = At({local.z, local.w});
        return {a.x, a.y, b.x, b.y};
    }
};

// Large RGBA pages the UI's pictures (glyphs, built-in sprites) are packed
// into as they are first drawn, so a screen of text, icons and panels reads
// one or two textures and goes out in few draws. Pages start clear and every
// picture keeps a clear pixel round it.
class UiAtlas {
public:
    static constexpr int kPageSize = 1024;

    // Copies a `width` x `height` RGBA picture onto the newest page with
    // room, opening a page when it has none. `extrude` repeats the picture's
    // rim one pixel outward, so filtering at its edges sees what a clamped
    // texture of its own would. Nullopt for an empty picture.
    std::optional<AtlasRegion> Add(int width, int height, const std::uint8_t* rgba, bool extrude);
    std::size_t pageCount() const { return pages_.size(); }

private:
    struct Page {
        Texture texture;
        AtlasPacker packer;
    };
    std::vector<std::unique_ptr<Page>> pages_;
};

}  // namespace busline
