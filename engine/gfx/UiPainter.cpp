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
    const auto stride = static_cast<GLsizei>(sizeof(UiVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(UiVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(UiVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(UiVertex, local)));
    glBindVertexArray(0);
}

UiPainter::~UiPainter() {
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (vao_) glDeleteVertexArrays(1, &vao_);
}

void UiPainter::Begin(Vec2 screenSize) {
    drawCalls_ = 0;
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    program_.Use();
    glUniform2f(program_.Uniform("uScreen"), screenSize.x, screenSize.y);
    glUniform1i(program_.Uniform("uTexture"), 0);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
}

void UiPainter::End() {
    glDisable(GL_BLEND);
    glBindVertexArray(0);
}

void UiPainter::Draw(const Texture& texture, const std::vector<UiVertex>& triangles, const Color& color, const UiFill& fill,
                     const UiMask& mask) {
    if (triangles.empty()) return;
    texture.Bind();
    glUniform4f(program_.Uniform("uColor"), color.r, color.g, color.b, color.a);
    glUniform1i(program_.Uniform("uFillMethod"), fill.method);
    glUniform1f(program_.Uniform("uFillAmount"), fill.amount);
    glUniform1i(program_.Uniform("uClockwise"), fill.clockwise ? 1 : 0);
    const Vec2 half = mask.enabled() ? mask.halfSize : Vec2(0.0f);
    glUniform4f(program_.Uniform("uMask"), mask.centre.x, mask.centre.y, half.x, half.y);
    glUniform1f(program_.Uniform("uMaskCorner"), mask.cornerRadius);
    // A fresh store each time: the driver need not wait for the last draw.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(triangles.size() * sizeof(UiVertex)), triangles.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(triangles.size()));
    ++drawCalls_;
}

void UiPainter::AppendQuad(std::vector<UiVertex>& out, const Rect& rect, Vec4 uv, Vec4 local, float degrees, Vec2 pivot) {
    const float a = glm::radians(degrees);
    const float c = std::cos(a), s = std::sin(a);
    auto corner = [&](float fx, float fy) {
        Vec2 p{rect.min.x + (rect.max.x - rect.min.x) * fx, rect.min.y + (rect.max.y - rect.min.y) * fy};
        if (degrees != 0.0f) {
            const Vec2 d = p - pivot;
            p = pivot + Vec2(d.x * c - d.y * s, d.x * s + d.y * c);
        }
        return UiVertex{p, {uv.x + (uv.z - uv.x) * fx, uv.y + (uv.w - uv.y) * fy}, {local.x + (local.z - local.x) * fx, local.y + (local.w - local.y) * fy}};
    };
    const UiVertex v00 = corner(0, 0), v10 = corner(1, 0), v11 = corner(1, 1), v01 = corner(0, 1);
    out.insert(out.end(), {v00, v10, v11, v00, v11, v01});
}

}  // namespace busline
