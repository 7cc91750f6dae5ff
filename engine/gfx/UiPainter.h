#pragma once
#include <memory>
#include <string>
#include <vector>

#include "core/Math.h"
#include "gfx/ShaderProgram.h"
#include "gfx/UiDrawing.h"
#include "ui/Rect.h"

namespace busline {

class Texture;

struct UiVertex {
    Vec2 position;  // screen pixels, origin bottom-left
    Vec2 uv;
    Vec2 local;     // 0..1 across the whole image, where fills are measured
};

// An image's fill: method as Image's FillMethod, -1 for none.
struct UiFill {
    int method = -1;
    float amount = 1.0f;
    bool clockwise = true;
};

// Draws lists of UI triangles with the UI shader, one draw call per list.
// Needs a current GL context for its whole life.
class UiPainter {
public:
    // Null with `error` set when the shader does not build.
    static std::unique_ptr<UiPainter> Create(GlslDialect dialect, std::string& error);
    ~UiPainter();
    UiPainter(const UiPainter&) = delete;
    UiPainter& operator=(const UiPainter&) = delete;

    // Sets up blending and the program for a frame of UI over `screenSize`.
    void Begin(Vec2 screenSize);
    void End();
    void Draw(const Texture& texture, const std::vector<UiVertex>& triangles, const Color& color, const UiFill& fill = {},
              const UiMask& mask = {});
    int drawCalls() const { return drawCalls_; }

    // Two triangles over `rect` showing `uv` (u0, v0, u1, v1) and `local`
    // (x0, y0, x1, y1), turned `degrees` counter-clockwise about `pivot`.
    static void AppendQuad(std::vector<UiVertex>& out, const Rect& rect, Vec4 uv, Vec4 local = {0, 0, 1, 1}, float degrees = 0.0f,
                           Vec2 pivot = Vec2(0.0f));

private:
    explicit UiPainter(ShaderProgram program);

    ShaderProgram program_;
    unsigned int vao_ = 0, vbo_ = 0;
    int drawCalls_ = 0;
};

}  // namespace busline
