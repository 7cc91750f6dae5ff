/*
 * Turns several pointers on one control into a single onDown and onUp pair by keeping the set of
 * ids that hold it.
 */
#include "ui/HoldButton.h"

namespace busline {

void HoldButton::OnPointerDown(const PointerEvent& e) {
    if (!IsInteractable()) return;
    Selectable::OnPointerDown(e);
    const bool first = pointers_.empty();
    pointers_.insert(e.pointerId);
    if (first) InvokeBindings(onDown, {}, *this, "onDown");
}

void HoldButton::OnPointerUp(const PointerEvent& e) {
    // An id that was not recorded, because the press was refused or Release cleared it, erases
    // nothing and so runs no onUp.
    if (pointers_.erase(e.pointerId) == 0 || !pointers_.empty()) return;
    Selectable::OnPointerUp(e);
    InvokeBindings(onUp, {}, *this, "onUp");
}

void HoldButton::OnDisable() {
    Selectable::OnDisable();
    Release();
}

void HoldButton::Release() {
    if (pointers_.empty()) return;
    // Cleared before the bindings run, so isHeld already reads false in them.
    pointers_.clear();
    InvokeBindings(onUp, {}, *this, "onUp");
}

void HoldButton::Describe(TypeBuilder<HoldButton>& t) {
    t.Base<Selectable>().Field("onDown", &HoldButton::onDown).Field("onUp", &HoldButton::onUp);
}

}  // namespace busline
