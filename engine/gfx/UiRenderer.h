#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "core/Math.h"
#include "gfx/GlyphCache.h"
#include "gfx/ShaderProgram.h"
#include "gfx/Texture.h"
#include "ui/Rect.h"

namespace busline {

class Engine;
class GameObject;
class Image;
class Text;

// Draws every root Canvas of the world over the frame: Images (colour,
// built-in sprites, horizontal/vertical/radial fills) and Texts, in the UI's
// draw order, faded by their canvas groups. Needs a current GL context.
class UiRenderer {
public:
    // Nullopt with `error` set when the UI shader does not build; a missing
    // font only disables text (fontError() says why).
    static std::unique_ptr<UiRenderer> Create(GlslDialect dialect, const std::string& fontPath, std::string& error);
    ~UiRenderer();
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    // Returns the draw calls made.
    int Draw(Engine& engine, Vec2 screenSize);
    const std::string& fontError() const { return glyphs_.error(); }

private:
    UiRenderer(ShaderProgram program, const std::string& fontPath);

    void DrawTree(GameObject& object, Vec2 screenSize, float scale);
    void DrawImage(const Image& image, const Rect& rect, float alpha);
    void DrawText(const Text& text, const Rect& rect, float alpha, float scale);
    void Quad(const Rect& rect, const Vec4& uvRect, const Color& color, int fillMethod = -1, float fillAmount = 1.0f, bool clockwise = true);
    const Texture& SpriteTexture(const std::string& name);

    ShaderProgram program_;
    GlyphCache glyphs_;
    std::map<std::string, Texture> sprites_;
    unsigned int vao_ = 0, vbo_ = 0;
    int drawCalls_ = 0;
};

}  // namespace busline
