/*
 * Each late update copies the normalized value of the slider on the same object into `fill`; if
 * either is missing, nothing changes.
 */
#include "menus/SliderFill.h"

#include "core/GameObject.h"
#include "ui/Image.h"
#include "ui/Slider.h"

namespace busline {

void SliderFill::LateUpdate() {
    const Slider* slider = gameObject().GetComponent<Slider>();
    if (slider && fill) fill->setFillAmount(slider->normalizedValue());
}

void SliderFill::Describe(TypeBuilder<SliderFill>& t) { t.Field("fill", &SliderFill::fill); }

}  // namespace busline
