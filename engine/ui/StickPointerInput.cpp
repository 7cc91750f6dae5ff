/*
 * Turns pointer events on one object into calls on the Joystick and TouchPad found on it. A press
 * claims finger_, and drags and releases pass only while they carry that pointer id. Positions go
 * through Local first, and LateUpdate then places the drawn handle from the stick's state.
 */
#include "ui/StickPointerInput.h"

#include "core/GameObject.h"
#include "hud/Joystick.h"
#include "hud/TouchPad.h"
#include "ui/Canvas.h"
#include "ui/RectTransform.h"

namespace busline {

Vec2 StickPointerInput::Local(const PointerEvent& e) const {
    const Rect rect = RectTransform::ScreenRectOf(gameObject(), e.screenSize);
    const float scale = Canvas::ScaleFor(gameObject(), e.screenSize);
    // Dividing by the canvas scale keeps a drag the same at each resolution: at scale 2, a touch
    // 100 screen pixels right of the centre gives x = 50. A scale of zero or less counts as 1.
    return (e.position - rect.center()) / (scale > 0.0f ? scale : 1.0f);
}

void StickPointerInput::OnPointerDown(const PointerEvent& e) {
    if (finger_) return;
    finger_ = e.pointerId;
    if (auto* stick = gameObject().GetComponent<Joystick>()) stick->OnPointerDown(Local(e));
    if (auto* pad = gameObject().GetComponent<TouchPad>()) pad->OnPointerDown(Local(e));
}

void StickPointerInput::OnDrag(const PointerEvent& e) {
    if (finger_ != e.pointerId) return;
    if (auto* stick = gameObject().GetComponent<Joystick>()) stick->OnDrag(Local(e));
    if (auto* pad = gameObject().GetComponent<TouchPad>()) pad->OnDrag(Local(e));
}

void StickPointerInput::OnPointerUp(const PointerEvent& e) {
    if (finger_ != e.pointerId) return;
    finger_.reset();
    if (auto* stick = gameObject().GetComponent<Joystick>()) stick->OnPointerUp(Local(e));
    if (auto* pad = gameObject().GetComponent<TouchPad>()) pad->OnPointerUp(Local(e));
}

void StickPointerInput::LateUpdate() {
    if (!handle) return;
    const auto* stick = gameObject().GetComponent<Joystick>();
    if (!stick) return;
    // Keys and pads lean the drawn stick too.
    handle->anchoredPosition = stick->isTouched() ? stick->handlePosition() : stick->Direction() * stick->size * 0.5f * stick->handleRange;
}

}  // namespace busline
