/*
 * Each frame tints the target image with a colour picked from a list by the slider's normalised
 * value; Update finds the slider and Sample does the blending.
 */
#include "ui/GaugeGradient.h"

#include <algorithm>
#include <cmath>

#include "core/GameObject.h"
#include "ui/Image.h"
#include "ui/Slider.h"

namespace busline {

Color GaugeGradient::Sample(const std::vector<Color>& colors, float t) {
    if (colors.empty()) return {1.0f, 1.0f, 1.0f, 1.0f};
    if (colors.size() == 1 || !std::isfinite(t)) return colors.front();
    const float along = std::clamp(t, 0.0f, 1.0f) * static_cast<float>(colors.size() - 1);
    // At t = 1 `along` is the last index, so the cap at size - 2 keeps low + 1 inside the list:
    // with three colours it gives low 1 and f 1, the last colour.
    const auto low = std::min(static_cast<std::size_t>(along), colors.size() - 2);
    const float f = along - static_cast<float>(low);
    const Color& a = colors[low];
    const Color& b = colors[low + 1];
    return {a.r + (b.r - a.r) * f, a.g + (b.g - a.g) * f, a.b + (b.b - a.b) * f, a.a + (b.a - a.a) * f};
}

void GaugeGradient::Update() {
    const Slider* source = slider ? slider.get() : gameObject().GetComponent<Slider>();
    if (!source || !target) return;
    target->color = Sample(colors, source->normalizedValue());
}

void GaugeGradient::Describe(TypeBuilder<GaugeGradient>& t) {
    t.Field("slider", &GaugeGradient::slider).Field("target", &GaugeGradient::target).Field("colors", &GaugeGradient::colors);
}

}  // namespace busline
