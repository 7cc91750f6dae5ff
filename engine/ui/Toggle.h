#pragma once
#include <vector>

#include "core/Ref.h"
#include "core/TypeRegistry.h"
#include "ui/Selectable.h"
#include "ui/UiBinding.h"

namespace busline {

class ToggleGroup;

// An on/off switch. In a group, switching one on switches the others off.
class Toggle : public Selectable {
public:
    // Bindings without an argument receive the new state (bool).
    std::vector<UiBinding> onValueChanged;
    Ref<ToggleGroup> group;

    bool isOn() const { return isOn_; }
    // Runs onValueChanged when the state changes.
    void setIsOn(bool on);
    void SetIsOnWithoutNotify(bool on) { isOn_ = on; }

    // A tap: flips the state, except that the last one on in a group that
    // does not allow all off stays on.
    void OnPointerClick(const PointerEvent& e) override;

    static void Describe(TypeBuilder<Toggle>& t);

private:
    bool isOn_ = false;
};

}  // namespace busline
