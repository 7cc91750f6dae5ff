#pragma once
#include "core/Component.h"
#include "core/Ref.h"
#include "core/TypeRegistry.h"

namespace busline {

class Image;

// Makes its object's image take touches only where the picture is at least
// half opaque, so round or cut-out buttons do not react at their corners.
class ImageAlphaHitThreshold : public Component {
public:
    static constexpr float kHitAlpha = 0.5f;

    // Authored but not read: the threshold is always kHitAlpha.
    float MinimumThreshold = 0.0f;

    void Start() override;

    static void Describe(TypeBuilder<ImageAlphaHitThreshold>& t);

private:
    Ref<Image> theButton;
};

}  // namespace busline
