/*
 * Paints the minimap in layers, from the ground up through roads, route, rim, compass and markers
 * to the target's arrow. World positions pass through the map's frame into a -1..1 space, and
 * ToScreen takes them from there to pixels. Ground, roads and route are triangles cut by a shared
 * mask, while the sprites on top are placed without it. One scratch list serves the triangle
 * layers, so each clears it before filling it.
 */
#include "gfx/MinimapRenderer.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/Transform.h"
#include "hud/Heading.h"
#include "hud/MinimapGeometry.h"
#include "hud/MinimapMarker.h"
#include "ui/Sprite.h"

namespace busline {
namespace {
constexpr Color kGround{0.10f, 0.14f, 0.19f, 0.86f};
constexpr Color kRoadEdge{0.04f, 0.06f, 0.08f, 1.0f};
constexpr Color kRoad{0.55f, 0.61f, 0.68f, 1.0f};
constexpr Color kRim{1.0f, 1.0f, 1.0f, 0.9f};
constexpr Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};
constexpr Color kInk{0.08f, 0.1f, 0.14f, 0.9f};
// Square maps show their corners: reach a little beyond the radius.
constexpr float kCornerReach = 1.42f;

// Works on a copy, so the shared constants stay as they are while the whole map fades by one
// alpha.
Color Faded(Color c, float alpha) {
    c.a *= alpha;
    return c;
}

Rect Around(Vec2 centre, float half) { return {centre - Vec2(half), centre + Vec2(half)}; }

// The marker's icon as a built-in sprite: "pickup" and "builtin:pickup" both work.
std::string IconSprite(const std::string& icon) {
    // An empty result means no icon, and the marker is then drawn as a plain disc. Names outside
    // the built-in list end the same way.
    if (icon.empty()) return {};
    const std::string name = Sprite::IsBuiltinName(icon) ? icon : "builtin:" + icon;
    for (std::string_view known : Sprite::BuiltinNames()) {
        if (known == name) return name;
    }
    return {};
}
}  // namespace

// In a 200 by 100 rectangle the radius is 50, so (1, 0) lands 50 pixels right of the centre, or 40
// with an inset of 10. The floor at zero keeps a large inset from mirroring the map.
Vec2 MinimapRenderer::ToScreen(const Rect& rect, Vec2 mapPosition, float inset) {
    return rect.center() + mapPosition * std::max(Radius(rect) - inset, 0.0f);
}

void MinimapRenderer::Draw(UiDrawing& out, const Minimap& map, const MinimapGeometry& geometry, const Rect& rect, float alpha, float scale) {
    if (rect.width() <= 0.0f || rect.height() <= 0.0f || alpha <= 0.0f) return;
    const float radius = Radius(rect);
    const Rect window = Around(rect.center(), radius);
    // The mask follows the centred square, not the full rectangle. A square map gets corners
    // rounded by a fifth of its radius.
    const UiMask mask = map.circular ? UiMask::Circle(rect.center(), radius) : UiMask::RoundedBox(window, radius * 0.2f);

    scratch_.clear();
    // Two triangles cover the square, and the mask gives them their final outline.
    scratch_.insert(scratch_.end(), {window.min, {window.max.x, window.min.y}, window.max, window.min, window.max, {window.min.x, window.max.y}});
    out.DrawTriangles(scratch_, Faded(kGround, alpha), mask);
    // Must come before DrawRoads, which emits from the ribbons this call brings up to date.
    roads_.Sync(geometry);
    DrawRoads(out, map, rect, mask, alpha, scale);
    DrawRoute(out, map, rect, mask, alpha);
    if (map.circular) out.DrawSprite("builtin:ring", window, Faded(kRim, alpha));
    DrawCompass(out, map, rect, alpha, scale);
    DrawMarkers(out, map, rect, alpha, scale);

    // The target: straight up on a map that turns with it, else its heading.
    const float targetDegrees = map.rotateWithTarget || !map.target ? 0.0f : -HeadingDegrees(map.target->transform().forward());
    out.DrawSprite("builtin:bus-arrow", Around(rect.center(), kTargetArrowSize * 0.5f * scale), Faded(kWhite, alpha), targetDegrees);
}

void MinimapRenderer::DrawRoads(UiDrawing& out, const Minimap& map, const Rect& rect, const UiMask& mask, float alpha, float scale) {
    const MinimapFrame frame = map.frame();
    const float reach = map.visibleRadius() * kCornerReach;
    // Turns an outline given in pixels into metres on the ground. With 100 m visible over a radius
    // of 80 pixels, one pixel is 1.25 m, so an outline of 1.5 pixels at scale 1 widens each side
    // by 1.875 m.
    const float metresPerPixel = map.visibleRadius() / std::max(Radius(rect), 1.0f);
    auto toScreen = [&] {
        for (Vec2& p : scratch_) p = ToScreen(rect, p);
    };
    scratch_.clear();
    // All the widened roads go down before any of the narrower ones, so no outline cuts across a
    // road at a junction.
    roads_.Emit(frame, reach, kRoadOutline * scale * metresPerPixel, scratch_);
    toScreen();
    out.DrawTriangles(scratch_, Faded(kRoadEdge, alpha), mask);
    scratch_.clear();
    roads_.Emit(frame, reach, 0.0f, scratch_);
    toScreen();
    out.DrawTriangles(scratch_, Faded(kRoad, alpha), mask);
}

void MinimapRenderer::DrawRoute(UiDrawing& out, const Minimap& map, const Rect& rect, const UiMask& mask, float alpha) {
    if (map.route.size() < 2) return;
    const MinimapFrame frame = map.frame();
    const float half = map.routeWidth * 0.5f;
    scratch_.clear();
    for (std::size_t i = 1; i < map.route.size(); ++i) {
        const Vec2 a = map.route[i - 1], b = map.route[i];
        const Vec2 d = b - a;
        const float length = glm::length(d);
        // Repeated points give no direction, and the division below would be by almost zero.
        if (length < 1e-3f) continue;
        // Each piece reaches half a width past its ends, so the bends close.
        const Vec2 along = d / length * half;
        // The side is the forward offset turned a quarter to the left. From (0, 0) to (10, 0) with
        // width 4, along is (2, 0) and side is (0, 2), so the piece covers x from -2 to 12 and y
        // from -2 to 2.
        const Vec2 side{-along.y, along.x};
        const Vec2 p0 = a - along + side, p1 = a - along - side, p2 = b + along - side, p3 = b + along + side;
        for (Vec2 p : {p0, p1, p2, p0, p2, p3}) scratch_.push_back(ToScreen(rect, frame.ToMap(p)));
    }
    out.DrawTriangles(scratch_, Faded(map.routeColor, alpha * 0.85f), mask);
}

void MinimapRenderer::DrawMarkers(UiDrawing& out, const Minimap& map, const Rect& rect, float alpha, float scale) {
    const float markerRadius = kMarkerRadius * scale;
    for (const MinimapBlip& blip : map.VisibleMarkers()) {
        const Color color = Faded(blip.marker->color, alpha);
        if (blip.onBorder) {
            // An arrow on the rim pointing the way to go.
            const float arrow = kRimArrowSize * scale;
            // The inset pulls the arrow's centre inwards by a little over half its size, which
            // keeps it mostly within the rim.
            const Vec2 at = ToScreen(rect, blip.position, arrow * 0.55f);
            // The sprite points up at 0 degrees, while atan2 measures from the right, hence the
            // quarter turn. A blip at (1, 0) gives -90, one at (0, 1) gives 0.
            const float degrees = glm::degrees(std::atan2(blip.position.y, blip.position.x)) - 90.0f;
            out.DrawSprite("builtin:arrow", Around(at, arrow * 0.62f), Faded(kInk, alpha), degrees);
            out.DrawSprite("builtin:arrow", Around(at, arrow * 0.5f), color, degrees);
            continue;
        }
        // True to the roads, but never sticking out of the window.
        Vec2 at = ToScreen(rect, blip.position);
        const Vec2 offset = at - rect.center();
        // With a radius of 100 and a marker radius of 12, the centre may be at most 88 pixels out.
        // The offset is normalized only when longer than this, so never at zero length.
        const float room = std::max(Radius(rect) - markerRadius, 0.0f);
        if (glm::length(offset) > room) at = rect.center() + glm::normalize(offset) * room;
        out.DrawSprite("builtin:circle", Around(at, markerRadius), Faded(kWhite, alpha));
        // A smaller coloured disc over the white one leaves a white border a fifth of the radius
        // wide.
        out.DrawSprite("builtin:circle", Around(at, markerRadius * 0.8f), color);
        const std::string icon = IconSprite(blip.marker->icon);
        if (!icon.empty()) out.DrawSprite(icon, Around(at, markerRadius * 0.55f), Faded(kWhite, alpha));
    }
}

void MinimapRenderer::DrawCompass(UiDrawing& out, const Minimap& map, const Rect& rect, float alpha, float scale) {
    const Vec2 north = map.frame().Turn({0.0f, 1.0f});
    const float half = 9.0f * scale;
    // The inset is smaller than the badge's half size, so the badge straddles the rim: at scale 1
    // it is 5.4 against 9 pixels.
    const Vec2 at = ToScreen(rect, north, half * 0.6f);
    out.DrawSprite("builtin:circle", Around(at, half), Faded(kInk, alpha));
    // The font size is rounded to whole pixels and held at 1 or more, however small the scale.
    out.DrawLabel("N", Around(at, half), std::max(1, static_cast<int>(std::lround(12.0f * scale))), Faded(kWhite, alpha));
}

}  // namespace busline
