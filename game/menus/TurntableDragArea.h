#pragma once
#include "core/Component.h"
#include "core/Ref.h"
#include "core/TypeRegistry.h"
#include "ui/IPointerHandler.h"

namespace busline {

class RG_RotateAround;

// A UI surface (usually a clear full-screen image below the buttons) that
// hands its pointer events to the showroom's turntable camera, which is not a
// UI object and so gets none of its own.
class TurntableDragArea : public Component, public IPointerHandler {
public:
    // Found by type at creation when not set.
    Ref<RG_RotateAround> turntable;

    void Awake() override;

    void OnPointerDown(const PointerEvent& e) override;
    void OnDrag(const PointerEvent& e) override;
    void OnPointerUp(const PointerEvent& e) override;

    static void Describe(TypeBuilder<TurntableDragArea>& t);
};

}  // namespace busline
