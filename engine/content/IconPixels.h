#pragma once
#include <optional>
#include <string_view>

#include "content/SpritePixels.h"

namespace busline {

// The HUD's icon sprites drawn by code at any size: dashboard (fuel,
// wrench, key, headlight, indicators, hazard, camera, reset, door, pause),
// driving (steering wheel, pedals, arrows, tilt, stick base), trip (coin,
// star, clock, mood faces) and map (bus arrow, pick-up, drop-off) pictures.
// White or grey in alpha so the image colour tints them, except the mood
// faces, which carry their own colours.
class IconPixels {
public:
    // Nullopt for a name that is not an icon.
    static std::optional<Pixels> Draw(std::string_view name, int size);
};

}  // namespace busline
