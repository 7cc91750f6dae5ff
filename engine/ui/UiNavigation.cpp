/*
 * Chooses the focus scope that gets the keys and drives it once a frame. BeforeUpdate records the
 * top scope, moves the shown focus to it, turns the axes into steps and then sends Move, Submit
 * and Cancel in that order. AcceptsKeys answers from that record for the rest of the frame, even
 * if scopes join or leave meanwhile.
 */
#include "ui/UiNavigation.h"

#include <algorithm>
#include <memory>

#include "core/Engine.h"
#include "core/GameObject.h"
#include "hud/InputAxes.h"
#include "ui/FocusScope.h"
#include "ui/Selectable.h"

namespace busline {

UiNavigation& UiNavigation::Of(Engine& engine) {
    if (auto* existing = engine.system<UiNavigation>()) return *existing;
    return engine.AddSystem(std::make_unique<UiNavigation>(engine));
}

UiNavigation* UiNavigation::Find(Engine& engine) { return engine.system<UiNavigation>(); }

void UiNavigation::Join(FocusScope& scope) {
    // Removing it first avoids duplicates and puts a scope that joins again at the end, as the one
    // shown last.
    Leave(scope);
    scopes_.emplace_back(&scope);
}

void UiNavigation::Leave(FocusScope& scope) {
    // Clears out entries whose scope has been destroyed too.
    std::erase_if(scopes_, [&](const Ref<FocusScope>& s) { return !s || s.get() == &scope; });
}

FocusScope* UiNavigation::top() const {
    FocusScope* best = nullptr;
    for (const auto& s : scopes_) {
        FocusScope* scope = s.get();
        if (!scope || !scope->isActiveAndEnabled()) continue;
        // The >= lets the later of two equal layers win: with layers 0, 1, 1 the third scope is on
        // top.
        if (!best || scope->layer >= best->layer) best = scope;
    }
    return best;
}

bool UiNavigation::AcceptsKeys(const GameObject& object) const {
    // The flag is separate from frameTop_ because that scope may be destroyed during the frame;
    // keys are then refused for all objects until the next one.
    if (!hadTopAtFrameStart_) return true;
    const FocusScope* scope = frameTop_.get();
    return scope && scope->Contains(object);
}

int UiNavigation::AxisRepeat::Step(float value, float dt) {
    const int now = value > kAxisPress ? 1 : value < -kAxisPress ? -1 : 0;
    // A change of direction counts as a fresh press, even straight from right to left. Held, it
    // steps at 0 s, then at about 0.4, 0.55 and 0.7 s.
    if (now != held) {
        held = now;
        heldFor = 0.0f;
        nextRepeat = kRepeatDelay;
        return now;
    }
    if (now == 0) return 0;
    heldFor += dt;
    if (heldFor < nextRepeat) return 0;
    // Moved on from the old threshold and not from heldFor, so frame length does not slow the
    // average pace.
    nextRepeat += kRepeatInterval;
    return now;
}

void UiNavigation::UpdateFocusShown(FocusScope* nowTop) {
    // Only the top scope shows its focus; the ones under it keep theirs for later.
    FocusScope* before = shownTop_.get();
    if (before && before != nowTop && before->focused()) before->focused()->SetFocused(false);
    shownTop_ = nowTop;
    if (nowTop) nowTop->EnsureFocus();
}

void UiNavigation::BeforeUpdate(float) {
    backTaken_ = false;
    FocusScope* scope = top();
    frameTop_ = scope;
    hadTopAtFrameStart_ = scope != nullptr;
    UpdateFocusShown(scope);

    // Menus answer at full speed under a paused game.
    const float dt = engine_.clock().unscaledDeltaTime();
    InputAxes& axes = InputAxes::Of(engine_);
    // Stepped even with no scope on top, so an arrow already held when a menu opens is not taken
    // for a new press.
    int dx = horizontal_.Step(axes.GetAxis("Horizontal"), dt);
    int dy = vertical_.Step(axes.GetAxis("Vertical"), dt);
    // An arrow tapped and let go within one frame never shows on the axis:
    // its press still counts, once.
    const auto pressed = [&](const char* plus, const char* minus) {
        return (axes.GetButtonDown(plus) ? 1 : 0) - (axes.GetButtonDown(minus) ? 1 : 0);
    };
    // Replaces the axis step and does not add to it, so one press moves the focus once.
    if (const int x = pressed("Right", "Left"); x != 0) dx = x;
    if (const int y = pressed("Up", "Down"); y != 0) dy = y;
    if (!scope) return;
    // Move and Submit can run code that destroys the scope, so it is checked again before each
    // later call.
    const Ref<FocusScope> alive(scope);
    if (dx != 0 || dy != 0) scope->Move(dx, dy);
    if (alive && axes.GetButtonDown("Submit")) alive->Submit();
    if (alive && axes.GetButtonDown("Back")) backTaken_ = alive->Cancel();
}

}  // namespace busline
