/*
 * Runs a controller's state machine without touching any transform. Advance moves the state clock,
 * looks for one ready transition and takes it through Play, while poseTime turns the clock into
 * the point where a pose is sampled. Values set through value() feed both the playing speed and
 * the conditions.
 */
#include "anim/AnimatorPlayback.h"

#include <algorithm>
#include <cmath>

namespace busline {

// The controller must not be null: the initialiser of state_ already reads it.
AnimatorPlayback::AnimatorPlayback(std::shared_ptr<const AnimatorController> controller)
    : controller_(std::move(controller)), state_(controller_->entryState()) {
    for (const auto& p : controller_->parameters()) values_.push_back(p.defaultValue);
}

float AnimatorPlayback::poseTime() const {
    const float t = normalizedTime();
    if (!current().loop) return std::clamp(t, 0.0f, 1.0f);
    // Floor rather than truncation keeps reverse play in range: -0.25 wraps to 0.75.
    const float wrapped = t - std::floor(t);
    // A loop that has just completed shows its last frame, not its first.
    return wrapped == 0.0f && t > 0.0f ? 1.0f : wrapped;
}

void AnimatorPlayback::Play(int state, float normalizedTime) {
    state_ = state;
    // The length is the new state's, so state_ has to be set first.
    stateTime_ = normalizedTime * current().length;
}

bool AnimatorPlayback::Advance(float dt) {
    stateTime_ += dt * EffectiveSpeed();
    // A one-shot played backwards stops at its start. There is no upper limit, so exit times
    // beyond 1 can still be reached.
    if (!current().loop) stateTime_ = std::max(stateTime_, 0.0f);
    const AnimatorTransition* t = FirstReadyTransition();
    if (!t) return false;
    Take(*t);
    return true;
}

float AnimatorPlayback::EffectiveSpeed() const {
    const AnimatorState& s = current();
    return s.speedParameter < 0 ? s.speed : s.speed * value(s.speedParameter).f;
}

// Any-state transitions come first, then the current state's, each in file order.
const AnimatorTransition* AnimatorPlayback::FirstReadyTransition() const {
    for (const auto& t : controller_->transitions()) {
        if (t.from != kAnyState) continue;
        if (t.to == state_ && !t.canTransitionToSelf) continue;
        if (Ready(t)) return &t;
    }
    for (const auto& t : controller_->transitions()) {
        if (t.from == state_ && Ready(t)) return &t;
    }
    return nullptr;
}

bool AnimatorPlayback::Ready(const AnimatorTransition& t) const {
    if (t.exitTime && normalizedTime() < *t.exitTime) return false;
    const auto& parameters = controller_->parameters();
    return std::all_of(t.conditions.begin(), t.conditions.end(), [&](const AnimatorCondition& c) {
        return c.Holds(values_, parameters[static_cast<std::size_t>(c.parameter)].type);
    });
}

void AnimatorPlayback::Take(const AnimatorTransition& t) {
    for (const auto& c : t.conditions) {
        // Triggers of transitions that were not taken stay set for a later step.
        if (c.mode == ConditionMode::Trigger) value(c.parameter).b = false;
    }
    Play(t.to);
}

}  // namespace busline
