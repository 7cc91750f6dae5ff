#pragma once
#include <vector>

#include "core/Component.h"
#include "core/Math.h"
#include "core/Ref.h"
#include "core/TypeRegistry.h"

namespace busline {

class Image;
class Slider;

// Colours a gauge by how full it is: `target` (the fill) takes the colour
// of `slider`'s normalised value along `colors`, evenly spaced from empty to
// full and blended between neighbours. The slider on the same object is used
// when none is set.
class GaugeGradient : public Component {
public:
    Ref<Slider> slider;
    Ref<Image> target;
    std::vector<Color> colors;

    // The colour at `t` (0 empty, 1 full); white without colours.
    static Color Sample(const std::vector<Color>& colors, float t);

    void Update() override;

    static void Describe(TypeBuilder<GaugeGradient>& t);
};

}  // namespace busline
