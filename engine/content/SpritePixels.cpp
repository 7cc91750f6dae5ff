#include "content/SpritePixels.h"

#include "content/IconCanvas.h"
#include "content/IconPixels.h"

#include <optional>

namespace busline {
namespace {
using namespace sdf;

constexpr Vec2 kMid{0.5f, 0.5f};
// Sliced sprites keep their corners in the outer quarter (16 of 64 sprite pixels).
constexpr float kCorner = 0.25f;

std::optional<Pixels> BasicShape(std::string_view name, int size) {
    const float pixel = 1.0f / static_cast<float>(size);
    IconCanvas c(size);
    if (name == "builtin:circle" || name == "builtin:knob") {
        c.Fill(Circle(kMid, 0.5f - 0.5f * pixel));
    } else if (name == "builtin:ring") {
        c.Fill(Ring(kMid, 0.5f - 0.03f, 0.022f));
    } else if (name == "builtin:rounded") {
        // Edge texels solid, so slices meet their rectangle exactly.
        c.Fill(Box(kMid, Vec2(0.5f), kCorner));
    } else if (name == "builtin:rounded-outline") {
        c.Fill(Outline(Box(kMid, Vec2(0.5f - 0.03f), kCorner - 0.03f), 0.022f));
    } else if (name == "builtin:shadow") {
        // The blur fills the 24 sliced sprite pixels at each edge.
        constexpr float spread = 0.17f;
        c.Blur(Box(kMid, Vec2(0.5f - spread - 0.02f), 0.2f), spread, 0.55f);
    } else if (name == "builtin:glow") {
        // The round one, for discs and the minimap.
        c.Blur(Circle(kMid, 0.39f), 0.11f, 0.55f);
    } else if (name == "builtin:checkmark") {
        c.Fill(Union(Capsule({0.15f, 0.5f}, {0.4f, 0.2f}, 0.08f), Capsule({0.4f, 0.2f}, {0.85f, 0.8f}, 0.08f)));
    } else if (name == "builtin:arrow") {
        c.Fill(Polygon({{0.1f, 0.15f}, {0.9f, 0.15f}, {0.5f, 0.9f}}));
    } else {
        return std::nullopt;
    }
    return c.Finish();
}
}  // namespace

Pixels SpritePixels::Builtin(std::string_view name, int size) {
    if (size < 4) size = 4;
    if (auto shape = BasicShape(name, size)) return std::move(*shape);
    if (auto icon = IconPixels::Draw(name, size)) return std::move(*icon);
    return Pixels{4, 4, std::vector<std::uint8_t>(64, 255)};
}

}  // namespace busline
