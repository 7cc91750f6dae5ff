#include "core/GameClock.h"

#include <algorithm>

namespace busline {

void GameClock::BeginFrame(float realDelta) {
    unscaledDelta_ = std::clamp(realDelta, 0.0f, kMaxFrameDelta);
    delta_ = unscaledDelta_ * timeScale_;
    unscaledTime_ += unscaledDelta_;
    time_ += delta_;
    accumulator_ += delta_;
    stepsThisFrame_ = 0;
    ++frameCount_;
}

bool GameClock::NextFixedStep() {
    // A tiny epsilon keeps a 1/60 frame from missing its step to rounding.
    constexpr double kEpsilon = 1e-9;
    if (accumulator_ + kEpsilon < kFixedDelta) {
        inFixedStep_ = false;
        return false;
    }
    if (stepsThisFrame_ >= kMaxFixedStepsPerFrame) {
        // Drop the backlog rather than spiral: the simulation slows instead.
        accumulator_ = 0.0;
        inFixedStep_ = false;
        return false;
    }
    accumulator_ -= kFixedDelta;
    fixedTime_ += kFixedDelta;
    ++stepsThisFrame_;
    inFixedStep_ = true;
    return true;
}

}  // namespace busline
