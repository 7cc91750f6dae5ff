#pragma once
#include <vector>

#include "core/Ref.h"
#include "core/TypeRegistry.h"
#include "ui/Selectable.h"
#include "ui/UiBinding.h"

namespace busline {

class RectTransform;

// A value between minValue and maxValue, dragged left to right. Its fill
// rectangle spans its parent from the left edge to the value and the handle
// sits at the value (their horizontal anchors follow it; the vertical ones
// stay as authored).
class Slider : public Selectable {
public:
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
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
    void SetValueWithoutNotify(float v);
    // 0 at minValue, 1 at maxValue.
    float normalizedValue() const;
    void setNormalizedValue(float t);

    float Constrain(float v) const;
    // Puts the fill and handle rectangles at the value.
    void UpdateVisuals();

    // A tenth of the range per arrow step (at least 1 with whole numbers).
    bool OnMoveStep(int direction) override;

    void Awake() override;
    void Update() override;

    // Pressing or dragging puts the value under the pointer.
    void OnPointerDown(const PointerEvent& e) override;
    void OnDrag(const PointerEvent& e) override;

    static void Describe(TypeBuilder<Slider>& t);

private:
    void SetFromPointer(const PointerEvent& e);

    float value_ = 0.0f;
};

}  // namespace busline
