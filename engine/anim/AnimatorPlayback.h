#pragma once
#include <memory>
#include <vector>

#include "anim/AnimatorController.h"

namespace busline {

// The running state of one controller: parameter values, the current state
// and how far it has played. No scene objects, so it steps the same way in
// any context.
class AnimatorPlayback {
public:
    explicit AnimatorPlayback(std::shared_ptr<const AnimatorController> controller);

    const AnimatorController& controller() const { return *controller_; }
    const std::shared_ptr<const AnimatorController>& shared() const { return controller_; }

    ParameterValue& value(int parameter) { return values_[static_cast<std::size_t>(parameter)]; }
    const ParameterValue& value(int parameter) const { return values_[static_cast<std::size_t>(parameter)]; }

    int currentState() const { return state_; }
    const AnimatorState& current() const { return controller_->states()[static_cast<std::size_t>(state_)]; }
    // Seconds of state time played (at the state's speed), and that over the
    // length: counts on past 1 across loops and after a one-shot ends.
    float stateTime() const { return stateTime_; }
    float normalizedTime() const { return stateTime_ / current().length; }
    // Where the pose is sampled: wrapped for loops, held at the end otherwise.
    float poseTime() const;

    void Play(int state, float normalizedTime = 0.0f);
    // Plays dt seconds (already scaled by the animator's speed), then takes
    // at most one transition. True when the state changed.
    bool Advance(float dt);

private:
    float EffectiveSpeed() const;
    const AnimatorTransition* FirstReadyTransition() const;
    bool Ready(const AnimatorTransition& t) const;
    void Take(const AnimatorTransition& t);

    std::shared_ptr<const AnimatorController> controller_;
    std::vector<ParameterValue> values_;
    int state_ = 0;
    float stateTime_ = 0.0f;
};

}  // namespace busline
