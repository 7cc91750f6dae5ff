#include "gfx/UiRenderer.h"

#include <epoxy/gl.h>

#include <cmath>

#include "core/Engine.h"
#include "core/GameObject.h"
#include "gfx/SpritePixels.h"
#include "ui/Canvas.h"
#include "ui/CanvasGroup.h"
#include "ui/Image.h"
#include "ui/RectTransform.h"
#include "ui/Text.h"
#include "ui/UiRaycaster.h"

namespace busline {
namespace {
constexpr Vec4 kSpriteUv{0.0f, 0.0f, 1.0f, 1.0f};
// Glyph rows arrive top row first.
constexpr Vec4 kGlyphUv{0.0f, 1.0f, 1.0f, -1.0f};

int FillMethodIndex(const Image& image) {
    if (image.type != ImageType::Filled) return -1;
    return static_cast<int>(image.fillMethod);
}

Color Faded(Color c, float alpha) {
    c.a *= alpha;
    return c;
}
}  // namespace

std::unique_ptr<UiRenderer> UiRenderer::Create(GlslDialect dialect, const std::string& fontPath, std::string& error) {
    auto program = ShaderProgram::Build(ShaderSources::Ui(), dialect, error);
    if (!program) return nullptr;
    return std::unique_ptr<UiRenderer>(new UiRenderer(std::move(*program), fontPath));
}

UiRenderer::UiRenderer(ShaderProgram program, const std::string& fontPath) : program_(std::move(program)), glyphs_(fontPath) {
    const float corners[] = {0, 0, 1, 0, 1, 1, 0, 0, 1, 1, 0, 1};
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
    glBindVertexArray(0);
}

UiRenderer::~UiRenderer() {
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (vao_) glDeleteVertexArrays(1, &vao_);
}

int UiRenderer::Draw(Engine& engine, Vec2 screenSize) {
    drawCalls_ = 0;
    const auto canvases = UiRaycaster::RootCanvasesInDrawOrder(engine.world());
    if (canvases.empty()) return 0;
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    program_.Use();
    glUniform2f(program_.Uniform("uScreen"), screenSize.x, screenSize.y);
    glUniform1i(program_.Uniform("uTexture"), 0);
    glBindVertexArray(vao_);
    for (Canvas* canvas : canvases) DrawTree(canvas->gameObject(), screenSize, canvas->ScaleFactor(screenSize));
    glDisable(GL_BLEND);
    glBindVertexArray(0);
    return drawCalls_;
}

void UiRenderer::DrawTree(GameObject& object, Vec2 screenSize, float scale) {
    if (!object.activeInHierarchy()) return;
    const Image* image = object.GetComponent<Image>();
    const Text* text = object.GetComponent<Text>();
    const bool drawImage = image && image->enabled();
    const bool drawText = text && text->enabled() && !text->text.empty();
    if (drawImage || drawText) {
        const float alpha = CanvasGroup::EffectiveState(object).alpha;
        if (alpha > 0.0f) {
            const Rect rect = RectTransform::ScreenRectOf(object, screenSize);
            if (drawImage) DrawImage(*image, rect, alpha);
            if (drawText) DrawText(*text, rect, alpha, scale);
        }
    }
    for (Transform* child : object.transform().children()) DrawTree(child->gameObject(), screenSize, scale);
}

const Texture& UiRenderer::SpriteTexture(const std::string& name) {
    if (auto it = sprites_.find(name); it != sprites_.end()) return it->second;
    // Sprite files are not decoded yet: they draw as their colour.
    const Pixels p = SpritePixels::Builtin(name);
    return sprites_.emplace(name, Texture(p.width, p.height, p.rgba.data())).first->second;
}

void UiRenderer::DrawImage(const Image& image, const Rect& rect, float alpha) {
    if (image.color.a * alpha <= 0.0f) return;
    const std::string name = image.sprite ? image.sprite->name : "builtin:white";
    SpriteTexture(name).Bind();
    Quad(rect, kSpriteUv, Faded(image.color, alpha), FillMethodIndex(image), image.fillAmount(), image.fillClockwise);
}

void UiRenderer::DrawText(const Text& text, const Rect& rect, float alpha, float scale) {
    if (!glyphs_.ok() || text.color.a * alpha <= 0.0f) return;
    const int pixelSize = std::max(1, static_cast<int>(std::lround(float(text.fontSize) * scale)));
    const FontMetrics metrics = glyphs_.Metrics(pixelSize);
    const auto codePoints = GlyphCache::DecodeUtf8(text.text);

    std::vector<std::pair<std::size_t, std::size_t>> lines;  // [first, last) of each line
    std::size_t start = 0;
    for (std::size_t i = 0; i <= codePoints.size(); ++i) {
        if (i == codePoints.size() || codePoints[i] == U'\n') {
            lines.emplace_back(start, i);
            start = i + 1;
        }
    }
    const Vec2 anchor = AnchorFraction(text.alignment);
    const float blockHeight = float(metrics.lineSkip) * float(lines.size() - 1) + float(metrics.height);
    const float top = rect.max.y - (rect.height() - blockHeight) * (1.0f - anchor.y);
    const Color color = Faded(text.color, alpha);
    for (std::size_t l = 0; l < lines.size(); ++l) {
        float width = 0.0f;
        for (std::size_t i = lines[l].first; i < lines[l].second; ++i) {
            if (const Glyph* g = glyphs_.Get(codePoints[i], pixelSize)) width += float(g->advance);
        }
        float pen = std::round(rect.min.x + (rect.width() - width) * anchor.x);
        const float lineTop = std::round(top - float(metrics.lineSkip) * float(l));
        for (std::size_t i = lines[l].first; i < lines[l].second; ++i) {
            const Glyph* g = glyphs_.Get(codePoints[i], pixelSize);
            if (!g) continue;
            if (g->texture) {
                g->texture->Bind();
                Quad(Rect::FromPositionSize({pen, lineTop - float(g->height)}, {float(g->width), float(g->height)}), kGlyphUv, color);
            }
            pen += float(g->advance);
        }
    }
}

void UiRenderer::Quad(const Rect& rect, const Vec4& uvRect, const Color& color, int fillMethod, float fillAmount, bool clockwise) {
    glUniform4f(program_.Uniform("uRect"), rect.min.x, rect.min.y, rect.width(), rect.height());
    glUniform4f(program_.Uniform("uUvRect"), uvRect.x, uvRect.y, uvRect.z, uvRect.w);
    glUniform4f(program_.Uniform("uColor"), color.r, color.g, color.b, color.a);
    glUniform1i(program_.Uniform("uFillMethod"), fillMethod);
    glUniform1f(program_.Uniform("uFillAmount"), fillAmount);
    glUniform1i(program_.Uniform("uClockwise"), clockwise ? 1 : 0);
    glDrawArrays(GL_TRIANGLES, 0, 6);
    ++drawCalls_;
}

}  // namespace busline
