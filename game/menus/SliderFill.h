#pragma once
#include "core/Component.h"
#include "core/Ref.h"
#include "core/TypeRegistry.h"

namespace busline {

class Image;
class Slider;

// Draws the slider on its object as a bar: the filled image `fill` shows the
// slider's share of its range.
class SliderFill : public Component {
public:
    Ref<Image> fill;

    void LateUpdate() override;

    static void Describe(TypeBuilder<SliderFill>& t);
};

}  // namespace busline
