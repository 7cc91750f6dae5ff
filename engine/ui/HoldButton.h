#pragma once
#include <set>
#include <vector>

#include "core/TypeRegistry.h"
#include "ui/Selectable.h"
#include "ui/UiBinding.h"

namespace busline {

// A control held down rather than tapped (pedals, steering arrows): onDown
// runs when the first finger or the mouse presses it, onUp when the last one
// lets go, wherever it is let go, or when the control is hidden or switched
// off meanwhile, so nothing stays pressed.
class HoldButton : public Selectable {
public:
    std::vector<UiBinding> onDown;
    std::vector<UiBinding> onUp;

    bool isHeld() const { return !pointers_.empty(); }

    void OnPointerDown(const PointerEvent& e) override;
    void OnPointerUp(const PointerEvent& e) override;
    void OnDisable() override;

    static void Describe(TypeBuilder<HoldButton>& t);

private:
    void Release();

    std::set<int> pointers_;
};

}  // namespace busline
