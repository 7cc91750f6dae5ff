/*
 * Batches the UI's triangles into as few draw calls as their textures allow. A frame runs Begin,
 * then Draw any number of times, then End. Draw only copies vertices into a queue; Flush uploads
 * and draws them when the texture changes or the frame ends. The queue holds a bare pointer to its
 * texture, so that texture must live until the flush.
 */
#include "gfx/UiPainter.h"

#include <epoxy/gl.h>

#include <cmath>
#include <cstddef>

#include "gfx/Texture.h"
#include "gfx/UiShader.h"

namespace busline {

std::unique_ptr<UiPainter> UiPainter::Create(GlslDialect dialect, std::string& error) {
    auto program = ShaderProgram::Build(UiShader::Source(), dialect, error);
    if (!program) return nullptr;
    return std::unique_ptr<UiPainter>(new UiPainter(std::move(*program)));
}

UiPainter::UiPainter(ShaderProgram program) : program_(std::move(program)) {
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    const auto stride = static_cast<GLsizei>(sizeof(QueuedVertex));
    auto attribute = [stride](GLuint index, GLint size, std::size_t offset) {
        glEnableVertexAttribArray(index);
        glVertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offset));
    };
    // Each offset adds the place of the UiVertex inside QueuedVertex to the field's place inside
    // UiVertex.
    attribute(0, 2, offsetof(QueuedVertex, at) + offsetof(UiVertex, position));
    attribute(1, 2, offsetof(QueuedVertex, at) + offsetof(UiVertex, uv));
    attribute(2, 2, offsetof(QueuedVertex, at) + offsetof(UiVertex, local));
    attribute(3, 4, offsetof(QueuedVertex, color));
    attribute(4, 4, offsetof(QueuedVertex, fill));
    attribute(5, 4, offsetof(QueuedVertex, mask));
    glBindVertexArray(0);
}

UiPainter::~UiPainter() {
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (vao_) glDeleteVertexArrays(1, &vao_);
}

void UiPainter::Begin(Vec2 screenSize) {
    drawCalls_ = 0;
    texture_ = nullptr;
    queued_.clear();
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha has its own source factor so that it is not multiplied by itself: 0.5 drawn over an
    // opaque target leaves 0.5 + 0.5 = 1, where GL_SRC_ALPHA would leave 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    program_.Use();
    glUniform2f(program_.Uniform("uScreen"), screenSize.x, screenSize.y);
    glUniform1i(program_.Uniform("uTexture"), 0);
    glBindVertexArray(vao_);
    // The array buffer binding is not part of the vertex array's state, so it is bound separately
    // for Flush's uploads.
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
}

// Blending goes off again, but depth testing and culling stay disabled as Begin left them.
void UiPainter::End() {
    Flush();
    glDisable(GL_BLEND);
    glBindVertexArray(0);
}

void UiPainter::Draw(const Texture& texture, const std::vector<UiVertex>& triangles, const Color& color, const UiFill& fill,
                     const UiMask& mask) {
    if (triangles.empty()) return;
    if (&texture != texture_) {
        // Must come before the pointer changes, as Flush draws with texture_.
        Flush();
        texture_ = &texture;
    }
    const Vec4 fillOf{float(fill.method), fill.amount, fill.clockwise ? 1.0f : 0.0f, mask.cornerRadius};
    // A mask with either half size at zero is sent with both at zero, so the half width alone
    // tells whether there is one.
    const Vec2 half = mask.enabled() ? mask.halfSize : Vec2(0.0f);
    const Vec4 maskOf{mask.centre.x, mask.centre.y, half.x, half.y};
    const Vec4 colorOf{color.r, color.g, color.b, color.a};
    for (const UiVertex& v : triangles) queued_.push_back({v, colorOf, fillOf, maskOf});
}

void UiPainter::Flush() {
    if (queued_.empty() || !texture_) return;
    // Bound here and not in Draw, because creating or updating a texture in between binds that one
    // instead.
    texture_->Bind();
    // A fresh store each time: the driver need not wait for the last draw.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(queued_.size() * sizeof(QueuedVertex)), queued_.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(queued_.size()));
    ++drawCalls_;
    queued_.clear();
}

void UiPainter::AppendQuad(std::vector<UiVertex>& out, const Rect& rect, Vec4 uv, Vec4 local, float degrees, Vec2 pivot) {
    const float a = glm::radians(degrees);
    const float c = std::cos(a), s = std::sin(a);
    auto corner = [&](float fx, float fy) {
        Vec2 p{rect.min.x + (rect.max.x - rect.min.x) * fx, rect.min.y + (rect.max.y - rect.min.y) * fy};
        // Skipping the turn at exactly 0 keeps upright corners free of rounding. With y up, 90
        // degrees takes (1, 0) from the pivot to (0, 1).
        if (degrees != 0.0f) {
            const Vec2 d = p - pivot;
            p = pivot + Vec2(d.x * c - d.y * s, d.x * s + d.y * c);
        }
        return UiVertex{p, {uv.x + (uv.z - uv.x) * fx, uv.y + (uv.w - uv.y) * fy}, {local.x + (local.z - local.x) * fx, local.y + (local.w - local.y) * fy}};
    };
    // Both triangles share the diagonal from v00 to v11 and run counter-clockwise.
    const UiVertex v00 = corner(0, 0), v10 = corner(1, 0), v11 = corner(1, 1), v01 = corner(0, 1);
    out.insert(out.end(), {v00, v10, v11, v00, v11, v01});
}

}  // namespace busline
