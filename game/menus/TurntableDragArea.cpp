/*
 * Passes pointer down, drag and up unchanged to the turntable camera. A turntable that is already
 * set wins over the search in Awake; if neither gives one, the events are dropped.
 */
#include "menus/TurntableDragArea.h"

#include "core/World.h"
#include "menus/RG_RotateAround.h"

namespace busline {

void TurntableDragArea::Awake() {
    if (!turntable) turntable = world().FindObjectOfType<RG_RotateAround>();
}

void TurntableDragArea::OnPointerDown(const PointerEvent& e) {
    if (turntable) turntable->OnPointerDown(e);
}

void TurntableDragArea::OnDrag(const PointerEvent& e) {
    if (turntable) turntable->OnDrag(e);
}

void TurntableDragArea::OnPointerUp(const PointerEvent& e) {
    if (turntable) turntable->OnPointerUp(e);
}

void TurntableDragArea::Describe(TypeBuilder<TurntableDragArea>& t) { t.Field("turntable", &TurntableDragArea::turntable); }

}  // namespace busline
