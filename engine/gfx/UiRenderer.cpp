/*
 * Draws each root canvas by walking its object tree and turning images, text and minimaps into
 * textured triangles for the painter. Draw first gathers control tints and focus into frame_,
 * which the walk then reads together with the canvas scale. Built-in sprites and glyphs come from
 * the shared atlas, while decoded pictures have textures of their own. The drawing methods all
 * build their quads in vertices_, which is free for reuse once the painter has copied it.
 */
#include "gfx/UiRenderer.h"

#include <algorithm>
#include <cmath>

#include "core/Engine.h"
#include "core/GameObject.h"
#include "gfx/NineSlice.h"
#include "content/SpritePixels.h"
#include "hud/Minimap.h"
#include "hud/MinimapGeometry.h"
#include "ui/Canvas.h"
#include "ui/CanvasGroup.h"
#include "ui/Image.h"
#include "ui/RectTransform.h"
#include "ui/Selectable.h"
#include "ui/Text.h"
#include "ui/UiRaycaster.h"

namespace busline {
namespace {
constexpr Vec4 kWholeUv{0.0f, 0.0f, 1.0f, 1.0f};
constexpr int kMinTexture = 16, kMaxTexture = 512;
constexpr std::string_view kWhite = "builtin:white";

Color Times(const Color& a, const Color& b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

int NextPowerOfTwo(float v) {
    // Rounding up to a few sizes keeps the sprite cache small: 70 gives 128, anything up to 16
    // gives 16, and anything above 512 stays at 512.
    int size = kMinTexture;
    while (size < kMaxTexture && float(size) < v) size *= 2;
    return size;
}

constexpr Color kFocusRing{0.95f, 0.71f, 0.2f, 1.0f};
constexpr float kFocusRingGap = 4.0f, kFocusRingWidth = 3.0f;  // reference pixels

// Every control's graphic and the tint its state gives it (a control
// without a target graphic tints the Image on its own object), and the
// controls that hold the keyboard's focus.
void CollectControls(const World& world, std::unordered_map<const Image*, Color>& tints, std::unordered_set<const GameObject*>& focused) {
    // When two enabled controls share a graphic, the one visited last sets its tint. Disabled
    // controls give neither tint nor focus.
    for (const Selectable* s : world.FindObjectsOfType<Selectable>()) {
        if (!s->enabled()) continue;
        const Image* graphic = s->targetGraphic ? s->targetGraphic.get() : s->gameObject().GetComponent<Image>();
        if (graphic) tints[graphic] = s->tint();
        if (s->focused()) focused.insert(&s->gameObject());
    }
}

// The object's turn on screen, counter-clockwise, from its z rotation.
float ScreenDegrees(const GameObject& object) {
    // Follows where the object's x axis ends up and measures that direction in the screen plane.
    const Vec3 right = object.transform().rotation() * Vec3(1.0f, 0.0f, 0.0f);
    const float degrees = glm::degrees(std::atan2(right.y, right.x));
    // Snapping tiny angles to zero lets AppendQuad leave the corners unturned.
    return std::abs(degrees) < 1e-3f ? 0.0f : degrees;
}

// The largest square centred in `rect`: built-in sprites are square.
Rect CentredSquare(const Rect& rect) {
    // A 100 x 40 rect gives a 40 x 40 square that starts 30 in from the left.
    const float side = std::min(rect.width(), rect.height());
    return {rect.center() - Vec2(side * 0.5f), rect.center() + Vec2(side * 0.5f)};
}

// A piece's corners as fractions of the whole image.
Vec4 LocalOf(const Rect& piece, const Rect& whole) {
    const Vec2 a = whole.Normalized(piece.min), b = whole.Normalized(piece.max);
    return {a.x, a.y, b.x, b.y};
}
}  // namespace

std::unique_ptr<UiRenderer> UiRenderer::Create(GlslDialect dialect, const std::string& fontPath, std::string& error) {
    auto painter = UiPainter::Create(dialect, error);
    if (!painter) return nullptr;
    return std::unique_ptr<UiRenderer>(new UiRenderer(std::move(painter), fontPath));
}

UiRenderer::UiRenderer(std::unique_ptr<UiPainter> painter, const std::string& fontPath) : painter_(std::move(painter)), glyphs_(fontPath, atlas_) {}

UiRenderer::~UiRenderer() = default;

int UiRenderer::TextureSizeFor(float pixels) { return NextPowerOfTwo(pixels); }

int UiRenderer::SlicedTextureSizeFor(float borderScale) {
    // Enough texels that the corners are never magnified.
    return std::max(NextPowerOfTwo(float(SpritePixels::kSize) * borderScale), SpritePixels::kSize);
}

// Returns the number of draw calls made; without a canvas it returns 0 and touches no GL state.
int UiRenderer::Draw(Engine& engine, Vec2 screenSize) {
    const auto canvases = UiRaycaster::RootCanvasesInDrawOrder(engine.world());
    if (canvases.empty()) return 0;
    frame_ = {&engine, screenSize, 1.0f, {}, {}};
    CollectControls(engine.world(), frame_.tints, frame_.focused);
    painter_->Begin(screenSize);
    for (Canvas* canvas : canvases) {
        // Canvases may scale differently, so this is set before each tree is walked.
        frame_.scale = canvas->ScaleFactor(screenSize);
        DrawTree(canvas->gameObject());
    }
    painter_->End();
    // Both collections hold bare pointers to objects of the world, so they are emptied as soon as
    // the walk is done.
    frame_.tints.clear();
    frame_.focused.clear();
    return painter_->drawCalls();
}

// Paints an object before its children, so children cover their parent and later siblings cover
// earlier ones. Within one object the image comes first, then the map, then the text. An inactive
// object hides its whole subtree.
void UiRenderer::DrawTree(GameObject& object) {
    if (!object.activeInHierarchy()) return;
    const Image* image = object.GetComponent<Image>();
    const Text* text = object.GetComponent<Text>();
    const Minimap* map = object.GetComponent<Minimap>();
    const bool drawImage = image && image->enabled();
    const bool drawText = text && text->enabled() && !text->text.empty();
    const bool drawMap = map && map->enabled();
    if (drawImage || drawText || drawMap) {
        const float alpha = CanvasGroup::EffectiveState(object).alpha;
        // Zero alpha skips only this object's own drawing; the children are still visited and look
        // up their own alpha.
        if (alpha > 0.0f) {
            const Rect rect = RectTransform::ScreenRectOf(object, frame_.screen);
            if (drawImage) {
                const auto* layout = object.GetComponent<RectTransform>();
                // The pivot is a fraction of the rect: (0.5, 0) is the middle of the bottom edge.
                const Vec2 pivot = layout ? rect.min + layout->pivot * rect.size() : rect.center();
                const auto tint = frame_.tints.find(image);
                Color color = tint == frame_.tints.end() ? image->color : Times(image->color, tint->second);
                color.a *= alpha;
                DrawImage(*image, rect, color, ScreenDegrees(object), pivot);
            }
            if (drawMap) minimap_.Draw(*this, *map, MinimapGeometry::Of(*frame_.engine), rect, alpha, frame_.scale);
            if (drawText) DrawText(*text, rect, alpha);
        }
    }
    for (Transform* child : object.transform().children()) DrawTree(child->gameObject());
    // Over the control's own label and icon.
    if (frame_.focused.count(&object)) {
        DrawFocusRing(RectTransform::ScreenRectOf(object, frame_.screen), CanvasGroup::EffectiveState(object).alpha);
    }
}

void UiRenderer::DrawFocusRing(const Rect& rect, float alpha) {
    // At scale 1 the ring reaches 4 + 3 = 7 pixels beyond the control. The width never drops below
    // one pixel, so it stays visible on small screens.
    const float gap = kFocusRingGap * frame_.scale;
    const float width = std::max(kFocusRingWidth * frame_.scale, 1.0f);
    const Rect outer{rect.min - Vec2(gap + width), rect.max + Vec2(gap + width)};
    Color color = kFocusRing;
    color.a *= alpha;
    const float innerLeft = outer.min.x + width, innerRight = outer.max.x - width;
    DrawSprite(kWhite, {outer.min, {outer.max.x, outer.min.y + width}}, color, 0.0f, {});
    DrawSprite(kWhite, {{outer.min.x, outer.max.y - width}, outer.max}, color, 0.0f, {});
    // The side bars stop short of the top and bottom ones; overlapping corners would blend twice
    // and show darker or brighter when the ring is translucent.
    DrawSprite(kWhite, {{outer.min.x, outer.min.y + width}, {innerLeft, outer.max.y - width}}, color, 0.0f, {});
    DrawSprite(kWhite, {{innerRight, outer.min.y + width}, {outer.max.x, outer.max.y - width}}, color, 0.0f, {});
}

const AtlasRegion& UiRenderer::SpriteRegion(std::string_view name, int size) {
    // Plain white never needs more than a few texels; file sprites are not
    // decoded yet and draw as their colour.
    if (name == kWhite || !Sprite::IsBuiltinName(std::string(name))) {
        name = kWhite;
        size = 4;
    }
    // The size is part of the key, so one sprite can be held at several resolutions.
    auto key = std::make_pair(std::string(name), size);
    if (auto it = sprites_.find(key); it != sprites_.end()) return it->second;
    const Pixels p = SpritePixels::Builtin(name, size);
    // Its rim repeated round it: drawn edges sample as from a clamped texture of its own.
    const AtlasRegion region = atlas_.Add(p.width, p.height, p.rgba.data(), true).value_or(AtlasRegion{});
    // A region without a page is cached too if the atlas could not take the picture, so callers
    // test page before drawing.
    return sprites_.emplace(std::move(key), region).first->second;
}

const Texture& UiRenderer::PictureTexture(const std::shared_ptr<const SpritePicture>& picture) {
    auto it = pictures_.find(picture.get());
    // The address alone is not proof of a match, since a new picture may be allocated where a
    // freed one was. The weak pointer settles it without keeping the picture alive.
    if (it != pictures_.end() && it->second.first.lock() == picture) return it->second.second;
    // A stale entry at the same address, or any whose sprite is gone, goes first.
    if (it != pictures_.end()) pictures_.erase(it);
    // Runs only on a miss, so frames that find all their pictures do not pay for the sweep.
    std::erase_if(pictures_, [](const auto& entry) { return entry.second.first.expired(); });
    // Texture cannot be copied, so the entry is built in place and the new texture moved into it.
    auto made = pictures_.emplace(std::piecewise_construct, std::forward_as_tuple(picture.get()),
                                  std::forward_as_tuple(std::weak_ptr<const SpritePicture>(picture),
                                                        Texture(picture->width, picture->height, picture->rgba.data())));
    return made.first->second.second;
}

// Takes one of three paths: a decoded picture as a single quad, a sliced sprite as several pieces,
// or a plain or filled sprite as a single quad. Invisible or empty images queue nothing.
void UiRenderer::DrawImage(const Image& image, const Rect& rect, const Color& color, float degrees, Vec2 pivot) {
    if (color.a <= 0.0f || rect.width() <= 0.0f || rect.height() <= 0.0f) return;
    const Sprite* sprite = image.sprite.get();
    if (sprite && sprite->picture && sprite->picture->width > 0) {
        const Rect shown = image.preserveAspect ? CentredSquare(rect) : rect;
        vertices_.clear();
        UiPainter::AppendQuad(vertices_, shown, kWholeUv, kWholeUv, degrees, pivot);
        painter_->Draw(PictureTexture(sprite->picture), vertices_, color);
        return;
    }
    const std::string_view name = sprite ? std::string_view(sprite->name) : kWhite;
    vertices_.clear();
    if (image.type == ImageType::Sliced && sprite && sprite->sliceable()) {
        // A larger multiplier makes thinner borders: scale 2 with multiplier 4 gives 0.5, so a
        // border of 16 draws 8 pixels wide. The floor of 0.01 prevents division by zero.
        const float borderScale = frame_.scale / std::max(image.pixelsPerUnitMultiplier, 0.01f);
        const Vec4 uvBorder = sprite->border / Sprite::kBuiltinPixels;
        const AtlasRegion& region = SpriteRegion(name, SlicedTextureSizeFor(borderScale));
        if (!region.page) return;
        for (const SlicePiece& piece : NineSlice::Cut(rect, sprite->border * borderScale, uvBorder)) {
            // All pieces turn about the image's one pivot, so they stay joined when rotated. Part
            // maps their coordinates from the sprite onto its place on the page.
            UiPainter::AppendQuad(vertices_, piece.rect, region.Part(piece.uv), LocalOf(piece.rect, rect), degrees, pivot);
        }
        painter_->Draw(*region.page, vertices_, color);
        return;
    }
    const Rect shown = image.preserveAspect ? CentredSquare(rect) : rect;
    // The longer side picks the resolution, so a stretched sprite is sized for its larger
    // dimension.
    const AtlasRegion& region = SpriteRegion(name, TextureSizeFor(std::max(shown.width(), shown.height())));
    if (!region.page) return;
    UiPainter::AppendQuad(vertices_, shown, region.uv, kWholeUv, degrees, pivot);
    UiFill fill;
    // Other image types keep the default method of -1, which means no fill.
    if (image.type == ImageType::Filled) fill = {static_cast<int>(image.fillMethod), image.fillAmount(), image.fillClockwise};
    painter_->Draw(*region.page, vertices_, color, fill);
}

void UiRenderer::DrawText(const Text& text, const Rect& rect, float alpha) {
    Color color = text.color;
    color.a *= alpha;
    // Font size 14 at scale 1.5 becomes 21 pixels; very small scales still give at least 1.
    const int pixelSize = std::max(1, static_cast<int>(std::lround(float(text.fontSize) * frame_.scale)));
    DrawLines(text.text, rect, AnchorFraction(text.alignment), pixelSize, color);
}

float UiRenderer::LineWidth(const std::vector<char32_t>& line, int pixelSize) {
    float width = 0.0f;
    for (char32_t c : line) {
        // A character without a glyph adds no width, matching DrawLines, which skips it.
        if (const Glyph* g = glyphs_.Get(c, pixelSize)) width += float(g->advance);
    }
    return width;
}

// Breaks greedily at spaces and newlines. With 10 pixel characters and a width of 50, "ab cdef"
// overflows at the e, so "cde" moves down and the lines end as "ab" and "cdef". Empty text still
// gives one empty line, which keeps the line count in DrawLines above zero.
std::vector<std::vector<char32_t>> UiRenderer::WrapLines(std::string_view text, int pixelSize, float width) {
    std::vector<std::vector<char32_t>> lines(1);
    float lineWidth = 0.0f;
    for (char32_t c : GlyphCache::DecodeUtf8(text)) {
        if (c == U'\n') {
            lines.emplace_back();
            lineWidth = 0.0f;
            continue;
        }
        std::vector<char32_t>& line = lines.back();
        line.push_back(c);
        if (const Glyph* g = glyphs_.Get(c, pixelSize)) lineWidth += float(g->advance);
        // A space never forces a break, so trailing spaces may hang past the edge until the next
        // character overflows.
        if (c == U' ' || lineWidth <= width) continue;
        // Too wide: carry the last word over, unless it is the only one.
        const auto space = std::find(line.rbegin(), line.rend(), U' ');
        // A single word wider than the rect stays whole and runs over the edge.
        if (space == line.rend()) continue;
        // The base of a reverse iterator lies one past the element it refers to, so the carried
        // part starts after the space, and the erase below begins at the space itself and drops
        // it.
        std::vector<char32_t> carried(space.base(), line.end());
        line.erase(space.base() - 1, line.end());
        lineWidth = LineWidth(carried, pixelSize);
        // Adding a line may move the others in memory, so the reference to the current line must
        // not be used after this.
        lines.push_back(std::move(carried));
    }
    return lines;
}

void UiRenderer::DrawLines(std::string_view text, const Rect& rect, Vec2 anchor, int pixelSize, const Color& color) {
    if (!glyphs_.ok() || color.a <= 0.0f) return;
    const FontMetrics metrics = glyphs_.Metrics(pixelSize);
    const auto lines = WrapLines(text, pixelSize, rect.width());
    const float blockHeight = float(metrics.lineSkip) * float(lines.size() - 1) + float(metrics.height);
    // Spare height is shared out by the anchor: in a rect 100 high, a 40 high block at 0.5 starts
    // 30 below the top. At 1 it touches the top, at 0 the bottom.
    const float top = rect.max.y - (rect.height() - blockHeight) * (1.0f - anchor.y);
    // Handed on per atlas page the text's glyphs sit on: usually one.
    const Texture* page = nullptr;
    vertices_.clear();
    auto flush = [&] {
        if (page && !vertices_.empty()) painter_->Draw(*page, vertices_, color);
        vertices_.clear();
    };
    for (std::size_t l = 0; l < lines.size(); ++l) {
        // Starting on whole pixels keeps the glyph bitmaps lined up with the screen's grid.
        float pen = std::round(rect.min.x + (rect.width() - LineWidth(lines[l], pixelSize)) * anchor.x);
        const float lineTop = std::round(top - float(metrics.lineSkip) * float(l));
        for (char32_t c : lines[l]) {
            const Glyph* g = glyphs_.Get(c, pixelSize);
            if (!g) continue;
            // A glyph without a page has nothing to draw but still moves the pen.
            if (g->page) {
                if (g->page != page) {
                    // Quads gathered so far belong to the old page and must go out before it is
                    // replaced.
                    flush();
                    page = g->page;
                }
                UiPainter::AppendQuad(vertices_, Rect::FromPositionSize({pen, lineTop - float(g->height)}, {float(g->width), float(g->height)}), g->uv);
            }
            pen += float(g->advance);
        }
    }
    flush();
}

// Turns about the centre of the rect, whereas DrawImage turns about the layout's pivot.
void UiRenderer::DrawSprite(std::string_view name, const Rect& rect, const Color& color, float degrees, const UiMask& mask) {
    if (color.a <= 0.0f) return;
    const AtlasRegion& region = SpriteRegion(name, TextureSizeFor(std::max(rect.width(), rect.height())));
    if (!region.page) return;
    vertices_.clear();
    UiPainter::AppendQuad(vertices_, rect, region.uv, kWholeUv, degrees, rect.center());
    painter_->Draw(*region.page, vertices_, color, {}, mask);
}

void UiRenderer::DrawTriangles(const std::vector<Vec2>& corners, const Color& color, const UiMask& mask) {
    if (color.a <= 0.0f || corners.empty()) return;
    const AtlasRegion& white = SpriteRegion(kWhite, 4);
    if (!white.page) return;
    // Every corner samples the middle of the white sprite, so filtering never reaches its edge.
    // Using an atlas page rather than a separate white texture lets these triangles batch with
    // neighbours on that page.
    const Vec2 uv = white.At({0.5f, 0.5f});
    vertices_.clear();
    vertices_.reserve(corners.size());
    for (const Vec2& p : corners) vertices_.push_back({p, uv, {0.0f, 0.0f}});
    painter_->Draw(*white.page, vertices_, color, {}, mask);
}

// The size is taken as screen pixels, without the canvas scale. Text wider than the rect still
// wraps at its spaces.
void UiRenderer::DrawLabel(std::string_view text, const Rect& rect, int pixels, const Color& color) {
    DrawLines(text, rect, {0.5f, 0.5f}, pixels, color);
}

}  // namespace busline
