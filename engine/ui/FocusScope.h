#pragma once
#include <vector>

#include "core/Component.h"
#include "core/Ref.h"
#include "core/TypeRegistry.h"
#include "ui/UiBinding.h"

namespace busline {

class Selectable;

// Keyboard and gamepad reach for a menu panel or a dialog.
//
// Put one FocusScope on the root object of the panel or dialog. While it is
// shown and on top (see UiNavigation), its controls get a visible focus:
//   - "Up", "Down", "Left", "Right" (arrows, WASD, d-pad, left stick) move it
//     to the nearest interactable Selectable in that direction; a focused
//     Slider takes Left and Right as its own value steps;
//   - "Submit" (Enter, Space, pad A) presses the focused control, as a tap;
//   - "Back" (Escape, pad B) runs `onCancel` (close the dialog, go back one
//     screen) and is then taken: the scene's back handlers (BackKey) do not
//     see it. A scope with no onCancel lets Back through, unless `modal`.
// Controls under a nested FocusScope belong to that one. While a scope is on
// top, KeyShortcuts outside it are held back, so the keys of the screen
// underneath do nothing.
//
// In a scene file:
//   {"type": "FocusScope", "firstSelected": "okButton",
//    "onCancel": [{"target": "hub", "operation": "Ok_Objective"}]}
// A dialog made from a template gets it the same way; nothing else to wire.
class FocusScope : public Component {
public:
    // Focused when the scope comes on top; else the first control in the tree.
    Ref<GameObject> firstSelected;
    std::vector<UiBinding> onCancel;
    // Higher layers stay on top of lower ones, whatever was shown last.
    int layer = 0;
    // Back is taken even with no onCancel (a screen that must be answered).
    bool modal = false;
    // Which arrows move the focus; a showroom keeps Left/Right for its own use.
    bool horizontal = true;
    bool vertical = true;

    // The interactable controls that belong to this scope, in tree order.
    std::vector<Selectable*> Controls() const;
    Selectable* focused() const { return focused_.get(); }
    // Moves the visible focus (nullptr clears it).
    void Focus(Selectable* control);
    // The focus, or the first control when it is gone or no longer interactable.
    Selectable* EnsureFocus();
    // Arrow step: dx, dy in -1..1 (y up). False when nothing lies that way.
    bool Move(int dx, int dy);
    void Submit();
    // True when Back was taken (onCancel ran, or the scope is modal).
    bool Cancel();

    bool Contains(const GameObject& object) const;

    void OnEnable() override;
    void OnDisable() override;

    static void Describe(TypeBuilder<FocusScope>& t);

private:
    Ref<Selectable> focused_;
};

}  // namespace busline
