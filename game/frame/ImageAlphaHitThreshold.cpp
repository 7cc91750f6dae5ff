/*
 * Finds the Image on its own object at start and gives it the fixed hit threshold, or logs an
 * error and changes nothing when there is no Image.
 */
#include "frame/ImageAlphaHitThreshold.h"

#include "core/Engine.h"
#include "ui/Image.h"

namespace busline {

void ImageAlphaHitThreshold::Start() {
    theButton = gameObject().GetComponent<Image>();
    if (!theButton) {
        world().engine().log().Error("ImageAlphaHitThreshold on \"" + gameObject().name() + "\" has no Image on its object to set up");
        return;
    }
    theButton->alphaHitTestMinimumThreshold = kHitAlpha;
}

void ImageAlphaHitThreshold::Describe(TypeBuilder<ImageAlphaHitThreshold>& t) {
    t.Field("MinimumThreshold", &ImageAlphaHitThreshold::MinimumThreshold);
}

}  // namespace busline
