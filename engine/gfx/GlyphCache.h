#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/Math.h"
#include "gfx/Texture.h"
#include "gfx/UiAtlas.h"

namespace busline {

struct Glyph {
    const Texture* page = nullptr;  // the atlas page holding it; null for blank glyphs (spaces)
    Vec4 uv{0.0f};                  // u0, v at its bottom, u1, v at its top, on that page
    int width = 0;
    int height = 0;
    int advance = 0;
};

struct FontMetrics {
    int height = 0;
    int lineSkip = 0;
};

// Glyphs of one TTF font, rendered on first use per code point and pixel
// size and kept (the HUD redraws the same digits every frame), packed into
// the UI's atlas so a line of text is one draw. The atlas must outlive it.
class GlyphCache {
public:
    GlyphCache(std::string fontPath, UiAtlas& atlas);
    ~GlyphCache();
    GlyphCache(const GlyphCache&) = delete;
    GlyphCache& operator=(const GlyphCache&) = delete;

    // False when the font file cannot be opened (error() says why).
    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }

    // Null when the font does not load.
    const Glyph* Get(char32_t codePoint, int pixelSize);
    FontMetrics Metrics(int pixelSize);
    std::size_t glyphCount() const { return glyphs_.size(); }

    static std::vector<char32_t> DecodeUtf8(std::string_view text);

private:
    struct Font;
    Font* FontFor(int pixelSize);

    UiAtlas& atlas_;
    std::string path_;
    std::string error_;
    bool ttfStarted_ = false;
    std::map<int, std::unique_ptr<Font>> fonts_;
    std::map<std::pair<int, char32_t>, Glyph> glyphs_;
};

}  // namespace busline
