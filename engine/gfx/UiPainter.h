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

// Draws the UI's triangles with the UI shader. Triangles queued one after
// another on the same texture go out in one draw call: colour, fill and mask
// travel with each vertex, so they split nothing, and the order they were
// queued in is the order they blend in. Needs a current GL context for its
// whole life.
class UiPainter {
public:
    // Null with `error` set when the shader does not build.
    static std::unique_ptr<UiPainter> Create(GlslDialect dialect, std::string& error);
    ~UiPainter();
    UiPainter(const UiPainter&) = delete;
    UiPainter& operator=(const UiPainter&) = delete;

    // Sets up blending and the program for a frame of UI over `screenSize`.
    void Begin(Vec2 screenSize);
    // Sends what is still queued.
    void End();
    // Queues `triangles` (three vertices each) over `texture`.
    void Draw(const Texture& texture, const std::vector<UiVertex>& triangles, const Color& color, const UiFill& fill = {},
              const UiMask& mask = {});
    int drawCalls() const { return drawCalls_; }

    // Two triangles over `rect` showing `uv` (u0, v0, u1, v1) and `local`
    // (x0, y0, x1, y1), turned `degrees` counter-clockwise about `pivot`.
    static void AppendQuad(std::vector<UiVertex>& out, const Rect& rect, Vec4 uv, Vec4 local = {0, 0, 1, 1}, float degrees = 0.0f,
                           Vec2 pivot = Vec2(0.0f));

private:
    // A UiVertex with its draw's colour, fill and mask.
    struct QueuedVertex {
        UiVertex at;
        Vec4 color;
        Vec4 fill;  // method, amount, clockwise, the mask's corner radius
        Vec4 mask;  // centre, half size; no mask when the half width is 0
    };

    explicit UiPainter(ShaderProgram program);
    void Flush();

    ShaderProgram program_;
    unsigned int vao_ = 0, vbo_ = 0;
    int drawCalls_ = 0;
    const Texture* texture_ = nullptr;
    std::vector<QueuedVertex> queued_;
};

}  // namespace busline
