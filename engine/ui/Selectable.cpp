/*
 * Pointer handlers and SetFocused only set flags; Update derives the state from them each frame,
 * looks up its colour and moves the tint towards it. Controls that override the handlers, Awake,
 * Update or OnDisable have to call these versions, or the flags and the fade stop following.
 */
#include "ui/Selectable.h"

#include <algorithm>

#include "core/Engine.h"
#include "ui/CanvasGroup.h"
#include "ui/Image.h"

namespace busline {
namespace {
Color Lerp(const Color& a, const Color& b, float t) {
    if (t >= 1.0f) return b;  // exact, so a settled tint equals its state colour
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
}  // namespace

bool Selectable::IsInteractable() const {
    return interactable && isActiveAndEnabled() && CanvasGroup::EffectiveState(gameObject()).interactable;
}

SelectionState Selectable::currentState() const {
    // The order is the priority: disabled hides a press, and a press hides hover and focus.
    if (!IsInteractable()) return SelectionState::Disabled;
    if (pressed_) return SelectionState::Pressed;
    if (hovered_ || focused_) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

Color Selectable::StateColor(SelectionState state) const {
    Color c = colors.normalColor;
    switch (state) {
        case SelectionState::Normal: break;
        case SelectionState::Highlighted: c = colors.highlightedColor; break;
        case SelectionState::Pressed: c = colors.pressedColor; break;
        case SelectionState::Disabled: c = colors.disabledColor; break;
    }
    const float m = colors.colorMultiplier;
    // Clamped after multiplying, alpha included: 0.6 with a multiplier of 2 becomes 1.
    return {std::clamp(c.r * m, 0.0f, 1.0f), std::clamp(c.g * m, 0.0f, 1.0f), std::clamp(c.b * m, 0.0f, 1.0f), std::clamp(c.a * m, 0.0f, 1.0f)};
}

void Selectable::OnPointerDown(const PointerEvent&) { pressed_ = IsInteractable(); }

void Selectable::OnPointerUp(const PointerEvent&) { pressed_ = false; }

void Selectable::OnPointerEnter(const PointerEvent&) { hovered_ = true; }

void Selectable::OnPointerExit(const PointerEvent&) { hovered_ = false; }

// All three start equal, so a control whose state has not changed by the first Update shows its
// colour at once instead of fading in from a default.
void Selectable::Awake() { tint_ = fadeFrom_ = fadeTo_ = StateColor(currentState()); }

void Selectable::Update() {
    const Color target = StateColor(currentState());
    if (target != fadeTo_) {
        // Starts from the tint shown now, so a change of state in mid-fade does not jump.
        fadeFrom_ = tint_;
        fadeTo_ = target;
        fadeElapsed_ = 0.0f;
    }
    // Menus keep fading while the game is paused.
    fadeElapsed_ += world().engine().clock().unscaledDeltaTime();
    // A duration of zero or less goes straight to the target and avoids the division; 0.05 s into
    // a 0.2 s fade gives 0.25.
    const float t = colors.fadeDuration > 0.0f ? std::min(fadeElapsed_ / colors.fadeDuration, 1.0f) : 1.0f;
    tint_ = Lerp(fadeFrom_, fadeTo_, t);
}

void Selectable::OnDisable() {
    // No release or exit need arrive while disabled, so a stale press or hover would show on
    // return. The focus flag stays as SetFocused left it.
    pressed_ = false;
    hovered_ = false;
}

void Selectable::Describe(TypeBuilder<Selectable>& t) {
    t.Field("interactable", &Selectable::interactable)
        .Field("colors", &Selectable::colors)
        .Field("targetGraphic", &Selectable::targetGraphic)
        .Op("SetInteractable", &Selectable::SetInteractable);
}

}  // namespace busline
