#pragma once
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "core/Math.h"
#include "gfx/GlyphCache.h"
#include "gfx/MinimapRenderer.h"
#include "gfx/ShaderSources.h"
#include "gfx/Texture.h"
#include "gfx/UiAtlas.h"
#include "gfx/UiDrawing.h"
#include "gfx/UiPainter.h"
#include "ui/Rect.h"
#include "ui/Sprite.h"

namespace busline {

class Engine;
class GameObject;
class Image;
class Text;

// Draws every root Canvas of the world over the frame, in the UI's draw
// order, faded by their canvas groups: Images (colour times the tint of the
// control they belong to; built-in sprites rendered at the size they are
// drawn; sliced, filled, aspect-kept and turned by their object's z
// rotation), Texts (wrapped at spaces to their rectangle's width), and
// Minimaps. Glyphs and built-in sprites share atlas pages, so a screen goes
// out in a few draws. Needs a current GL context.
class UiRenderer : private UiDrawing {
public:
    // Null with `error` set when the UI shader does not build; a missing
    // font only disables text (fontError() says why).
    static std::unique_ptr<UiRenderer> Create(GlslDialect dialect, const std::string& fontPath, std::string& error);
    ~UiRenderer() override;
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    // Returns the draw calls made.
    int Draw(Engine& engine, Vec2 screenSize);
    const std::string& fontError() const { return glyphs_.error(); }

    // The texture side a built-in sprite is rendered at: drawn `pixels`
    // wide, or sliced at `borderScale` screen pixels per sprite pixel.
    static int TextureSizeFor(float pixels);
    static int SlicedTextureSizeFor(float borderScale);

private:
    UiRenderer(std::unique_ptr<UiPainter> painter, const std::string& fontPath);

    struct FrameState {
        Engine* engine = nullptr;
        Vec2 screen{0.0f};
        float scale = 1.0f;
        std::unordered_map<const Image*, Color> tints;  // of the controls' graphics
        std::unordered_set<const GameObject*> focused;  // controls with the keyboard's focus
    };

    // A frame round a control with the keyboard's focus.
    void DrawFocusRing(const Rect& rect, float alpha);

    void DrawTree(GameObject& object);
    void DrawImage(const Image& image, const Rect& rect, const Color& color, float degrees, Vec2 pivot);
    void DrawText(const Text& text, const Rect& rect, float alpha);
    // Lines too wide for `width` break at their last space that fits.
    std::vector<std::vector<char32_t>> WrapLines(std::string_view text, int pixelSize, float width);
    float LineWidth(const std::vector<char32_t>& line, int pixelSize);
    void DrawLines(std::string_view text, const Rect& rect, Vec2 anchor, int pixelSize, const Color& color);
    // Where a built-in sprite rendered `size` texels square sits in the atlas.
    const AtlasRegion& SpriteRegion(std::string_view name, int size);
    const Texture& PictureTexture(const std::shared_ptr<const SpritePicture>& picture);

    // UiDrawing, for the minimap.
    void DrawSprite(std::string_view name, const Rect& rect, const Color& color, float degrees, const UiMask& mask) override;
    void DrawTriangles(const std::vector<Vec2>& corners, const Color& color, const UiMask& mask) override;
    void DrawLabel(std::string_view text, const Rect& rect, int pixels, const Color& color) override;

    std::unique_ptr<UiPainter> painter_;
    UiAtlas atlas_;
    GlyphCache glyphs_;
    MinimapRenderer minimap_;
    std::map<std::pair<std::string, int>, AtlasRegion> sprites_;
    // Run-time pictures by identity; dropped once their sprite is gone.
    std::map<const SpritePicture*, std::pair<std::weak_ptr<const SpritePicture>, Texture>> pictures_;
    std::vector<UiVertex> vertices_;
    FrameState frame_;
};

}  // namespace busline
