#pragma once
#include "core/Math.h"

namespace busline {

// One pointer event as the event system delivers it. Positions are screen
// pixels, origin bottom-left, y up.
struct PointerEvent {
    int pointerId = -1;  // -1 the mouse, 0.. touches
    Vec2 position{0.0f, 0.0f};
    Vec2 pressPosition{0.0f, 0.0f};
    Vec2 delta{0.0f, 0.0f};
    Vec2 screenSize{0.0f, 0.0f};
};

// Implemented by components that react to touches and the mouse (buttons,
// the joystick, the steering wheel). The event system calls the handlers on
// the nearest object, from the touched graphic upwards, that has any.
class IPointerHandler {
public:
    virtual ~IPointerHandler() = default;
    virtual void OnPointerDown(const PointerEvent& /*e*/) {}
    virtual void OnPointerUp(const PointerEvent& /*e*/) {}
    // Down and up on the same object.
    virtual void OnPointerClick(const PointerEvent& /*e*/) {}
    // The pointer moved while pressed; goes to the object that took the press.
    virtual void OnDrag(const PointerEvent& /*e*/) {}
    virtual void OnPointerEnter(const PointerEvent& /*e*/) {}
    virtual void OnPointerExit(const PointerEvent& /*e*/) {}
};

}  // namespace busline
