#pragma once
#include <optional>

#include "core/Component.h"
#include "core/Ref.h"
#include "core/TypeRegistry.h"
#include "ui/IPointerHandler.h"

namespace busline {

class RectTransform;

// Hands the touches on its object to the on-screen stick (Joystick) or look
// pad (TouchPad) there, in reference pixels from the centre of its
// rectangle, one finger at a time, and keeps the stick's drawn `handle`
// where the stick says.
class StickPointerInput : public Component, public IPointerHandler {
public:
    Ref<RectTransform> handle;

    void OnPointerDown(const PointerEvent& e) override;
    void OnDrag(const PointerEvent& e) override;
    void OnPointerUp(const PointerEvent& e) override;

    void LateUpdate() override;
    void OnDisable() override { finger_.reset(); }

    static void Describe(TypeBuilder<StickPointerInput>& t) { t.Field("handle", &StickPointerInput::handle); }

private:
    Vec2 Local(const PointerEvent& e) const;

    std::optional<int> finger_;
};

}  // namespace busline
