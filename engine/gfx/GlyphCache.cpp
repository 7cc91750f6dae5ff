/*
 * Rasterises glyphs on first use and keeps them by size and code point, with their pixels in a
 * shared atlas. Get looks for a stored glyph, then has FontFor open the font at that size if
 * needed, draws the glyph and adds it to the atlas. DecodeUtf8 stands apart and turns text into
 * code points. The library must start before any font opens and stop after the last one closes.
 */
#include "gfx/GlyphCache.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>

namespace busline {
namespace {
constexpr int kMinSize = 4, kMaxSize = 256;
}

struct GlyphCache::Font {
    TTF_Font* font = nullptr;
    ~Font() {
        if (font) TTF_CloseFont(font);
    }
};

GlyphCache::GlyphCache(std::string fontPath, UiAtlas& atlas) : atlas_(atlas), path_(std::move(fontPath)) {
    if (TTF_Init() != 0) {
        error_ = std::string("SDL_ttf: ") + TTF_GetError();
        return;
    }
    ttfStarted_ = true;
    if (!FontFor(24)) return;  // reports a missing font at once
}

GlyphCache::~GlyphCache() {
    glyphs_.clear();
    // Closing a font needs the library still running, so the fonts go before TTF_Quit.
    fonts_.clear();
    if (ttfStarted_) TTF_Quit();
}

GlyphCache::Font* GlyphCache::FontFor(int pixelSize) {
    if (!ttfStarted_) return nullptr;
    // Sizes are clamped before the lookup, so 300 and 256 share one font.
    pixelSize = std::clamp(pixelSize, kMinSize, kMaxSize);
    if (auto it = fonts_.find(pixelSize); it != fonts_.end()) return it->second.get();
    auto font = std::make_unique<Font>();
    font->font = TTF_OpenFont(path_.c_str(), pixelSize);
    if (!font->font) {
        error_ = "font " + path_ + ": " + TTF_GetError();
        // A failed open is not stored, so the next request for this size tries again.
        return nullptr;
    }
    return fonts_.emplace(pixelSize, std::move(font)).first->second.get();
}

FontMetrics GlyphCache::Metrics(int pixelSize) {
    Font* f = FontFor(pixelSize);
    if (!f) return {};
    return {TTF_FontHeight(f->font), TTF_FontLineSkip(f->font)};
}

const Glyph* GlyphCache::Get(char32_t codePoint, int pixelSize) {
    pixelSize = std::clamp(pixelSize, kMinSize, kMaxSize);
    const auto key = std::make_pair(pixelSize, codePoint);
    if (auto it = glyphs_.find(key); it != glyphs_.end()) return &it->second;
    Font* f = FontFor(pixelSize);
    if (!f) return nullptr;
    Glyph glyph;
    int minX = 0, maxX = 0, minY = 0, maxY = 0;
    if (TTF_GlyphMetrics32(f->font, static_cast<Uint32>(codePoint), &minX, &maxX, &minY, &maxY, &glyph.advance) != 0) {
        // Without metrics the pen still moves on by half the size, 12 pixels at size 24.
        glyph.advance = pixelSize / 2;
    }
    if (SDL_Surface* rendered = TTF_RenderGlyph32_Blended(f->font, static_cast<Uint32>(codePoint), SDL_Color{255, 255, 255, 255})) {
        // GL wants R, G, B, A bytes in memory order.
        if (SDL_Surface* rgba = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ABGR8888, 0)) {
            std::vector<std::uint8_t> pixels(static_cast<std::size_t>(rgba->w * rgba->h * 4));
            SDL_LockSurface(rgba);
            for (int y = 0; y < rgba->h; ++y) {
                const auto* row = static_cast<const std::uint8_t*>(rgba->pixels) + y * rgba->pitch;
                // Surface rows may be padded to the pitch, so they are copied one by one into a
                // tight buffer.
                std::copy(row, row + rgba->w * 4, pixels.begin() + y * rgba->w * 4);
            }
            SDL_UnlockSurface(rgba);
            glyph.width = rgba->w;
            glyph.height = rgba->h;
            // The atlas's clear pixel round it keeps its neighbours out of its edges.
            if (const auto region = atlas_.Add(glyph.width, glyph.height, pixels.data(), false)) {
                glyph.page = region->page;
                glyph.uv = {region->uv.x, region->uv.w, region->uv.z, region->uv.y};  // rows come top first
            }
            SDL_FreeSurface(rgba);
        }
        SDL_FreeSurface(rendered);
    }
    // The glyph is stored even when drawing or the atlas failed; it then keeps its default page
    // and is not tried again.
    return &glyphs_.emplace(key, std::move(glyph)).first->second;
}

std::vector<char32_t> GlyphCache::DecodeUtf8(std::string_view text) {
    std::vector<char32_t> out;
    for (std::size_t i = 0; i < text.size();) {
        const auto b = static_cast<unsigned char>(text[i]);
        // Continuation bytes this lead byte announces; -1 for a byte that leads nothing.
        const int extra = b < 0x80 ? 0 : (b >> 5) == 0x6 ? 1 : (b >> 4) == 0xE ? 2 : (b >> 3) == 0x1E ? 3 : -1;
        // A sequence must end inside the text: a two-byte lead as the last byte is cut off. For
        // plain ASCII the extra 1 keeps the test false.
        if (extra < 0 || i + static_cast<std::size_t>(extra) >= text.size() + (extra == 0 ? 1u : 0u)) {
            out.push_back(U'\uFFFD');  // a stray or cut-off byte
            ++i;
            continue;
        }
        // The mask drops the lead byte's length bits. E2 82 AC starts as 2, becomes 0x82, then
        // 0x20AC.
        char32_t cp = extra == 0 ? b : b & (0x3F >> extra);
        bool valid = true;
        for (int k = 1; k <= extra; ++k) {
            const auto c = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
            if ((c & 0xC0) != 0x80) valid = false;
            cp = (cp << 6) | (c & 0x3F);
        }
        out.push_back(valid ? cp : U'\uFFFD');
        // After a bad sequence only the lead byte is skipped, so C3 41 yields U+FFFD and then the
        // letter A.
        i += valid ? static_cast<std::size_t>(extra) + 1 : 1;
    }
    return out;
}

}  // namespace busline
