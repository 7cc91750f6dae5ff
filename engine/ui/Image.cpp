/*
 * Decides by the sprite's alpha whether a touch on the image counts, and registers the image's
 * fields.
 */
#include "ui/Image.h"

namespace busline {

bool Image::AcceptsHitAt(Vec2 uv) const {
    // Without a threshold the sprite is not asked, so the transparent corners of a circle count
    // too.
    if (alphaHitTestMinimumThreshold <= 0.0f) return true;
    // A threshold above 1 refuses every touch that gets here without a sprite.
    const float alpha = sprite ? sprite->AlphaAt(uv) : 1.0f;
    return alpha >= alphaHitTestMinimumThreshold;
}

void Image::Describe(TypeBuilder<Image>& t) {
    t.Field("sprite", &Image::sprite)
        .Field("color", &Image::color)
        .Field("imageType", &Image::type)  // "type" names the component itself in scene files
        .Field("fillMethod", &Image::fillMethod)
        .Field("fillClockwise", &Image::fillClockwise)
        .Field("fillAmount", &Image::fillAmount_)
        .Field("preserveAspect", &Image::preserveAspect)
        .Field("pixelsPerUnitMultiplier", &Image::pixelsPerUnitMultiplier)
        .Field("raycastTarget", &Image::raycastTarget)
        .Field("alphaHitTestMinimumThreshold", &Image::alphaHitTestMinimumThreshold)
        .Op("SetFillAmount", &Image::setFillAmount);
}

}  // namespace busline
