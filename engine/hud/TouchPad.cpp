/*
 * Sums finger movement per frame and hands it out one frame later. Pointer events go through
 * OnDrag into Accumulate, which stamps the sum with the current frame; Delta accepts it only when
 * that stamp is exactly one frame old.
 */
#include "hud/TouchPad.h"

#include "core/Engine.h"
#include "hud/InputAxes.h"

namespace busline {

void TouchPad::Describe(TypeBuilder<TouchPad>& t) {
    t.Field("sensitivity", &TouchPad::sensitivity)
        .Field("useInputAxes", &TouchPad::useInputAxes)
        .Field("horizontalAxis", &TouchPad::horizontalAxis)
        .Field("verticalAxis", &TouchPad::verticalAxis);
}

std::int64_t TouchPad::Frame() const {
    return gameObject().world() ? world().engine().clock().frameCount() : 0;
}

void TouchPad::OnPointerDown(Vec2 position) {
    touched_ = true;
    last_ = position;
}

void TouchPad::OnDrag(Vec2 position) {
    if (!touched_) return;
    Accumulate(position - last_);
    last_ = position;
}

void TouchPad::OnPointerUp(Vec2 position) {
    // The last stretch up to the release point still counts, so this must run before touched_ is
    // cleared.
    OnDrag(position);
    touched_ = false;
}

void TouchPad::Accumulate(Vec2 moved) {
    const std::int64_t now = Frame();
    if (draggedFrame_ != now) {
        dragged_ = Vec2{0.0f};
        draggedFrame_ = now;
    }
    dragged_ += moved;
}

Vec2 TouchPad::Delta() const {
    // What was dragged before this frame began counts for this frame only.
    if (draggedFrame_ == Frame() - 1) return glm::clamp(dragged_ * sensitivity, Vec2{-1.0f}, Vec2{1.0f});
    // A finger resting still reads zero rather than letting the mouse axes through.
    if (touched_ || !useInputAxes) return Vec2{0.0f};
    return FromInputAxes();
}

Vec2 TouchPad::FromInputAxes() const {
    if (!gameObject().world()) return Vec2{0.0f};
    const InputAxes* input = world().engine().system<InputAxes>();
    if (!input) return Vec2{0.0f};
    return {input->GetAxis(horizontalAxis), input->GetAxis(verticalAxis)};
}

}  // namespace busline
