#pragma once
#include <vector>

#include "core/Math.h"
#include "gfx/MinimapRoadMesh.h"
#include "gfx/UiDrawing.h"
#include "hud/Minimap.h"
#include "ui/Rect.h"

namespace busline {

class MinimapGeometry;

// Draws a Minimap into its rectangle: the ground and roads seen from above
// around its target, cut to the map's round (or rounded-square) window, the
// stop markers, arrows on the rim for markers pinned there, the target as an
// arrow in the middle, and north on the rim.
class MinimapRenderer {
public:
    // Reference pixels, scaled with the canvas.
    static constexpr float kMarkerRadius = 12.0f;
    static constexpr float kRimArrowSize = 20.0f;
    static constexpr float kTargetArrowSize = 26.0f;
    static constexpr float kRoadOutline = 1.5f;

    void Draw(UiDrawing& out, const Minimap& map, const MinimapGeometry& geometry, const Rect& rect, float alpha, float scale);

    // Where a map-space position (MinimapBlip::position) lands: the map's
    // -1..1 fills the largest centred square of `rect`; `inset` pixels pull
    // the edge in, for things drawn on the rim.
    static Vec2 ToScreen(const Rect& rect, Vec2 mapPosition, float inset = 0.0f);
    static float Radius(const Rect& rect) { return 0.5f * std::min(rect.width(), rect.height()); }

private:
    void DrawRoads(UiDrawing& out, const Minimap& map, const Rect& rect, const UiMask& mask, float alpha, float scale);
    void DrawRoute(UiDrawing& out, const Minimap& map, const Rect& rect, const UiMask& mask, float alpha);
    void DrawMarkers(UiDrawing& out, const Minimap& map, const Rect& rect, float alpha, float scale);
    void DrawCompass(UiDrawing& out, const Minimap& map, const Rect& rect, float alpha, float scale);

    MinimapRoadMesh roads_;
    std::vector<Vec2> scratch_;
};

}  // namespace busline
