#pragma once
#include <functional>
#include <vector>

#include "core/TypeRegistry.h"
#include "ui/Selectable.h"
#include "ui/UiBinding.h"

namespace busline {

// A control that runs its bindings, then its C++ listeners, when tapped.
class Button : public Selectable {
public:
    std::vector<UiBinding> onClick;
    // Wired by game code at run time.
    std::vector<std::function<void()>> onClickListeners;

    // What a tap does; ignored while the button is not interactable.
    void Press();

    void OnPointerClick(const PointerEvent& e) override;

    static void Describe(TypeBuilder<Button>& t);
};

}  // namespace busline
