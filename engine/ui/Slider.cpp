/*
 * Holds one stored value that pointer, arrow steps and callers all change through Constrain. A
 * press or drag becomes a fraction of the slider's width, then a value in setNormalizedValue, and
 * ends in setValue, which moves the rectangles before it runs the bindings. Update places the
 * rectangles again each frame, since the range fields can change without a setter.
 */
#include "ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "ui/RectTransform.h"

namespace busline {

float Slider::Constrain(float v) const {
    // The limits may be authored in either order; std::clamp is undefined when low exceeds high.
    const float low = std::min(minValue, maxValue);
    const float high = std::max(minValue, maxValue);
    // NaN compares false with everything and would pass through the clamp, so it becomes the low
    // end.
    if (std::isnan(v)) v = low;
    v = std::clamp(v, low, high);
    return wholeNumbers ? std::round(v) : v;
}

void Slider::setValue(float v) {
    const float before = value();
    value_ = Constrain(v);
    UpdateVisuals();
    // `before` is the constrained old value: with a range of 0 to 5 and a stored 7, setting 5 runs
    // nothing.
    if (value_ != before) InvokeBindings(onValueChanged, value_, *this, "onValueChanged");
}

void Slider::SetValueWithoutNotify(float v) {
    value_ = Constrain(v);
    UpdateVisuals();
}

void Slider::UpdateVisuals() {
    const float t = std::clamp(normalizedValue(), 0.0f, 1.0f);
    if (fillRect) {
        fillRect->anchorMin.x = 0.0f;
        fillRect->anchorMax.x = t;
    }
    if (handleRect) handleRect->anchorMin.x = handleRect->anchorMax.x = t;
}

void Slider::Awake() {
    Selectable::Awake();
    UpdateVisuals();
}

// Also catches a range or value authored while running.
bool Slider::OnMoveStep(int direction) {
    if (!IsInteractable() || direction == 0) return false;
    float step = (maxValue - minValue) / 10.0f;
    // A whole-number range of 0 to 4 gives 0.4, which rounds to 0; without the minimum the arrows
    // would do nothing.
    if (wholeNumbers) step = std::max(std::round(step), 1.0f);
    setValue(value() + float(direction) * step);
    // Also true at the end of the range, where the value stays put, so the step still counts as
    // used.
    return true;
}

void Slider::Update() {
    Selectable::Update();
    UpdateVisuals();
}

float Slider::normalizedValue() const {
    if (maxValue == minValue) return 0.0f;
    return (value() - minValue) / (maxValue - minValue);
}

void Slider::setNormalizedValue(float t) { setValue(minValue + (maxValue - minValue) * std::clamp(t, 0.0f, 1.0f)); }

void Slider::OnPointerDown(const PointerEvent& e) {
    Selectable::OnPointerDown(e);
    SetFromPointer(e);
}

void Slider::OnDrag(const PointerEvent& e) { SetFromPointer(e); }

void Slider::SetFromPointer(const PointerEvent& e) {
    if (!IsInteractable()) return;
    const Rect rect = RectTransform::ScreenRectOf(gameObject(), e.screenSize);
    // Normalized gives 0 for an empty rectangle, which would throw the value to minValue.
    if (rect.width() <= 0.0f) return;
    setNormalizedValue(rect.Normalized(e.position).x);
}

void Slider::Describe(TypeBuilder<Slider>& t) {
    t.Base<Selectable>()
        .Field("fillRect", &Slider::fillRect)
        .Field("handleRect", &Slider::handleRect)
        .Field("minValue", &Slider::minValue)
        .Field("maxValue", &Slider::maxValue)
        .Field("wholeNumbers", &Slider::wholeNumbers)
        .Field("value", &Slider::value_)
        .Field("onValueChanged", &Slider::onValueChanged)
        .Op("SetValue", &Slider::setValue);
}

}  // namespace busline
