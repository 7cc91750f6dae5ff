#pragma once
#include <string_view>
#include <vector>

#include "core/Math.h"
#include "ui/Rect.h"

namespace busline {

// A rounded-box window that drawing is cut to (a circle when the corner
// radius is half the size); screen pixels. The default cuts nothing.
struct UiMask {
    Vec2 centre{0.0f};
    Vec2 halfSize{0.0f};
    float cornerRadius = 0.0f;

    bool enabled() const { return halfSize.x > 0.0f && halfSize.y > 0.0f; }
    static UiMask Circle(Vec2 centre, float radius) { return {centre, Vec2(radius), radius}; }
    static UiMask RoundedBox(const Rect& rect, float cornerRadius) { return {rect.center(), rect.size() * 0.5f, cornerRadius}; }
};

// What HUD drawings (the minimap) need of the UI renderer, so they can be
// written and tested without GL.
class UiDrawing {
public:
    virtual ~UiDrawing() = default;
    // A built-in sprite over `rect`, turned `degrees` counter-clockwise round its centre.
    virtual void DrawSprite(std::string_view name, const Rect& rect, const Color& color, float degrees = 0.0f, const UiMask& mask = {}) = 0;
    // Flat-coloured triangles, three screen positions each.
    virtual void DrawTriangles(const std::vector<Vec2>& corners, const Color& color, const UiMask& mask = {}) = 0;
    // One line of text centred in `rect`, glyphs `pixels` high.
    virtual void DrawLabel(std::string_view text, const Rect& rect, int pixels, const Color& color) = 0;
};

}  // namespace busline
