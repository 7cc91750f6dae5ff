/*
 * Keeps one focused control for a panel and moves it by arrow steps. Moving and submitting both
 * start from EnsureFocus, which repairs a lost focus, so neither acts on a control that is gone or
 * not interactable. Candidates come from Controls, which leaves out those under a nested scope.
 * Enabling and disabling the scope joins it to and removes it from UiNavigation.
 */
#include "ui/FocusScope.h"

#include <cmath>
#include <limits>

#include "core/Engine.h"
#include "core/GameObject.h"
#include "ui/RectTransform.h"
#include "ui/Selectable.h"
#include "ui/UiNavigation.h"

namespace busline {
namespace {
// Directions only compare positions, so any screen size serves.
constexpr Vec2 kLayoutScreen{1280.0f, 720.0f};

Vec2 CentreOf(const Selectable& control) { return RectTransform::ScreenRectOf(control.gameObject(), kLayoutScreen).center(); }

// The scope a control belongs to: the nearest one above it.
const FocusScope* OwnerOf(const GameObject& object) {
    // Starts at the object itself, so a control on the same object as a scope belongs to that
    // scope.
    for (const Transform* t = &object.transform(); t; t = t->parent()) {
        if (const auto* scope = t->gameObject().GetComponent<FocusScope>()) return scope;
    }
    return nullptr;
}
}  // namespace

std::vector<Selectable*> FocusScope::Controls() const {
    std::vector<Selectable*> controls;
    const GameObject* last = nullptr;
    for (Selectable* s : gameObject().GetComponentsInChildren<Selectable>()) {
        // One entry per object: a level button is a Button and a Toggle.
        if (&s->gameObject() == last || !s->IsInteractable() || OwnerOf(s->gameObject()) != this) continue;
        // Set only for an accepted control, so when the first one on an object is not
        // interactable, the next can still stand for it.
        last = &s->gameObject();
        controls.push_back(s);
    }
    return controls;
}

void FocusScope::Focus(Selectable* control) {
    if (focused_.get() == control) {
        if (control) control->SetFocused(true);
        return;
    }
    if (focused_) focused_->SetFocused(false);
    focused_ = control;
    if (control) control->SetFocused(true);
}

Selectable* FocusScope::EnsureFocus() {
    Selectable* current = focused_.get();
    if (current && current->IsInteractable()) {
        // The highlight may be off although the focus is remembered, as after OnDisable, so it is
        // put back on.
        current->SetFocused(true);
        return current;
    }
    const auto controls = Controls();
    Selectable* first = nullptr;
    if (firstSelected) first = firstSelected->GetComponent<Selectable>();
    // An unusable firstSelected falls back to the first control in the tree, and with no controls
    // the focus is cleared.
    if (!first || !first->IsInteractable()) first = controls.empty() ? nullptr : controls.front();
    Focus(first);
    return first;
}

bool FocusScope::Move(int dx, int dy) {
    if (dx != 0 && !horizontal) dx = 0;
    if (dy != 0 && !vertical) dy = 0;
    if (dx == 0 && dy == 0) return false;
    Selectable* from = EnsureFocus();
    if (!from) return false;
    // The focused control gets a sideways step first; if it uses the step, the focus stays.
    if (dx != 0 && from->OnMoveStep(dx)) return true;
    const Vec2 origin = CentreOf(*from);
    const Vec2 direction{float(dx), float(dy)};
    Selectable* best = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    for (Selectable* candidate : Controls()) {
        if (candidate == from) continue;
        const Vec2 offset = CentreOf(*candidate) - origin;
        const float along = glm::dot(offset, direction);
        // Drops controls behind, level with or less than one unit ahead of the focused one.
        if (along < 1.0f) continue;
        // Straight ahead beats nearer but far off to the side.
        const float across = std::abs(glm::dot(offset, Vec2(-direction.y, direction.x)));
        // A control 100 ahead and in line scores 100; one 60 ahead but 40 aside scores 60 + 80 =
        // 140 and loses, though it is nearer.
        const float score = along + 2.0f * across;
        // Strictly less, so on a tie the control earlier in the tree wins.
        if (score < bestScore) {
            bestScore = score;
            best = candidate;
        }
    }
    if (!best) return false;
    Focus(best);
    return true;
}

void FocusScope::Submit() {
    Selectable* control = EnsureFocus();
    if (!control) return;
    // Every control on the object answers, as a tap reaches them all.
    for (Selectable* s : control->gameObject().GetComponents<Selectable>()) {
        const Ref<Selectable> alive(s);
        // Checked for each control, since EnsureFocus vouches only for the one it returned.
        if (alive && alive->IsInteractable()) alive->OnSubmit();
    }
}

bool FocusScope::Cancel() {
    if (onCancel.empty()) return modal;
    InvokeBindings(onCancel, {}, *this, "onCancel");
    return true;
}

bool FocusScope::Contains(const GameObject& object) const {
    for (const Transform* t = &object.transform(); t; t = t->parent()) {
        // The scope's own object counts as inside.
        if (&t->gameObject() == &gameObject()) return true;
    }
    return false;
}

void FocusScope::OnEnable() { UiNavigation::Of(world().engine()).Join(*this); }

void FocusScope::OnDisable() {
    // Only the highlight goes; focused_ is kept, so a panel shown again resumes at the same
    // control if it is still interactable.
    if (focused_) focused_->SetFocused(false);
    // Find may return nothing, and then there is nothing to leave.
    if (auto* navigation = UiNavigation::Find(world().engine())) navigation->Leave(*this);
}

void FocusScope::Describe(TypeBuilder<FocusScope>& t) {
    t.Field("firstSelected", &FocusScope::firstSelected)
        .Field("onCancel", &FocusScope::onCancel)
        .Field("layer", &FocusScope::layer)
        .Field("modal", &FocusScope::modal)
        .Field("horizontal", &FocusScope::horizontal)
        .Field("vertical", &FocusScope::vertical);
}

}  // namespace busline
