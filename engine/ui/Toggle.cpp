/*
 * Flips a switch on a click and, when it goes on, has its group turn the others off before its own
 * bindings run.
 */
#include "ui/Toggle.h"

#include "ui/ToggleGroup.h"

namespace busline {

void Toggle::setIsOn(bool on) {
    if (on == isOn_) return;
    // Stored before anything else runs, so a binding that sets the same state again returns at
    // once.
    isOn_ = on;
    if (on && group) group->SwitchOthersOff(*this);
    InvokeBindings(onValueChanged, on, *this, "onValueChanged");
}

void Toggle::OnPointerClick(const PointerEvent&) {
    if (!IsInteractable()) return;
    if (isOn_ && group && !group->allowSwitchOff) return;
    setIsOn(!isOn_);
}

void Toggle::Describe(TypeBuilder<Toggle>& t) {
    t.Base<Selectable>()
        .Field("isOn", &Toggle::isOn_)
        .Field("onValueChanged", &Toggle::onValueChanged)
        .Field("group", &Toggle::group)
        .Op("SetIsOn", &Toggle::setIsOn);
}

}  // namespace busline
