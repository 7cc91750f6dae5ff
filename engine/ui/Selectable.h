#pragma once
#include "core/Component.h"
#include "core/Ref.h"
#include "core/TypeRegistry.h"
#include "ui/ColorBlock.h"
#include "ui/IPointerHandler.h"

namespace busline {

class Image;

enum class SelectionState { Normal, Highlighted, Pressed, Disabled };

// The base of every control: interactable or not, a state from the pointer,
// and a tint for the target graphic that fades between the state colours.
class Selectable : public Component, public IPointerHandler {
public:
    bool interactable = true;
    ColorBlock colors;
    // The graphic the drawing step tints; may be empty.
    Ref<Image> targetGraphic;

    // Own flag, enabled and active, and every canvas group above allowing it.
    bool IsInteractable() const;
    SelectionState currentState() const;
    // The tint the target graphic shows now (fading towards the state colour).
    Color tint() const { return tint_; }
    // The colour of a state, times the multiplier.
    Color StateColor(SelectionState state) const;

    // The keyboard's focus (FocusScope): shown like the pointer hovering.
    bool focused() const { return focused_; }
    void SetFocused(bool on) { focused_ = on; }
    // Submit on the focused control: a tap, unless the control knows better.
    virtual void OnSubmit() { OnPointerClick(PointerEvent{}); }
    // Left (-1) or Right (+1) on the focused control; true when it used the
    // step itself (a slider's value) instead of moving the focus.
    virtual bool OnMoveStep(int /*direction*/) { return false; }

    void OnPointerDown(const PointerEvent& e) override;
    void OnPointerUp(const PointerEvent& e) override;
    void OnPointerEnter(const PointerEvent& e) override;
    void OnPointerExit(const PointerEvent& e) override;

    void Awake() override;
    void Update() override;
    void OnDisable() override;

    static void Describe(TypeBuilder<Selectable>& t);

private:
    void SetInteractable(bool on) { interactable = on; }

    bool pressed_ = false;
    bool hovered_ = false;
    bool focused_ = false;
    Color tint_;
    Color fadeFrom_;
    Color fadeTo_;
    float fadeElapsed_ = 0.0f;
};

}  // namespace busline
