#include "ui/Button.h"

#include "core/Engine.h"
#include "ui/UiInputWatch.h"

namespace busline {

void Button::Press() {
    if (!IsInteractable()) return;
    const UiInputWatch::PressScope watched(UiInputWatch::Find(world().engine()), *this);
    const Ref<Button> self(this);
    InvokeBindings(onClick, {}, *this, "onClick");
    if (!self) return;  // a binding destroyed the button
    // A copy: a listener may add or clear listeners.
    const auto listeners = onClickListeners;
    for (const auto& listener : listeners) {
        if (listener) listener();
    }
}

void Button::OnPointerClick(const PointerEvent&) { Press(); }

void Button::Describe(TypeBuilder<Button>& t) {
    t.Base<Selectable>().Field("onClick", &Button::onClick).Op("Press", &Button::Press);
}

}  // namespace busline
