#pragma once
#include <vector>

#include "core/TypeRegistry.h"
#include "ui/Selectable.h"
#include "ui/UiBinding.h"

namespace busline {

// A value between minValue and maxValue, dragged left to right.
class Slider : public Selectable {
public:
    float minValue = 0.0f;
    float maxValue = 1.0f;
    // Values are rounded to whole numbers (halves away from zero).
    bool wholeNumbers = false;
    // Bindings without an argument receive the new value (float).
    std::vector<UiBinding> onValueChanged;

    // Clamped to the range (and rounded) on read too, so a changed range or
    // an authored value out of range behaves like its limit.
    float value() const { return Constrain(value_); }
    // Runs onValueChanged when the constrained value changes.
    void setValue(float v);
    void SetValueWithoutNotify(float v) { value_ = Constrain(v); }
    // 0 at minValue, 1 at maxValue.
    float normalizedValue() const;
    void setNormalizedValue(float t);

    float Constrain(float v) const;

    // Pressing or dragging puts the value under the pointer.
    void OnPointerDown(const PointerEvent& e) override;
    void OnDrag(const PointerEvent& e) override;

    static void Describe(TypeBuilder<Slider>& t);

private:
    void SetFromPointer(const PointerEvent& e);

    float value_ = 0.0f;
};

}  // namespace busline
