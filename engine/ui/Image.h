#pragma once
#include <algorithm>
#include <memory>
#include <string>

#include "core/AssetRef.h"
#include "core/Component.h"
#include "core/Math.h"
#include "core/TypeRegistry.h"
#include "ui/Sprite.h"

namespace busline {

enum class ImageType { Simple, Sliced, Tiled, Filled };
enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };

class Image : public Component {
public:
    AssetRef<Sprite> sprite;
    Color color{1.0f, 1.0f, 1.0f, 1.0f};
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    bool fillClockwise = true;
    // Simple and filled images keep the sprite's shape, centred in the rectangle.
    bool preserveAspect = false;
    // Sliced images: border sprite pixels per reference pixel, so 2 draws the
    // corners at half size.
    float pixelsPerUnitMultiplier = 1.0f;
    bool raycastTarget = true;
    // Touches count only where the sprite's alpha reaches this (0: everywhere).
    float alphaHitTestMinimumThreshold = 0.0f;

    // Clamped on read too, so a value authored out of range behaves like its limit.
    float fillAmount() const { return std::clamp(fillAmount_, 0.0f, 1.0f); }
    void setFillAmount(float f) { fillAmount_ = std::clamp(f, 0.0f, 1.0f); }

    // Whether a touch at `uv` inside the image ((0, 0) bottom-left) counts,
    // by the alpha threshold. No sprite is a plain opaque rectangle.
    bool AcceptsHitAt(Vec2 uv) const;

    static void Describe(TypeBuilder<Image>& t);

private:
    float fillAmount_ = 1.0f;
};

}  // namespace busline
