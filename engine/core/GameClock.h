#pragma once
#include <cstdint>

namespace busline {

// Game time. Everything in the simulation reads time from here, never from the
// wall clock, so a run is reproducible.
class GameClock {
public:
    static constexpr float kFixedDelta = 1.0f / 60.0f;
    static constexpr int kMaxFixedStepsPerFrame = 8;
    // A stall or a debugger break must not turn into a huge step. No longer
    // than the steps a frame may run, so game time never outruns physics.
    static constexpr float kMaxFrameDelta = kMaxFixedStepsPerFrame * kFixedDelta;

    double time() const { return time_; }
    double unscaledTime() const { return unscaledTime_; }
    double fixedTime() const { return fixedTime_; }
    float deltaTime() const { return inFixedStep_ ? kFixedDelta : delta_; }
    float unscaledDeltaTime() const { return unscaledDelta_; }
    float fixedDeltaTime() const { return kFixedDelta; }
    float timeScale() const { return timeScale_; }
    void setTimeScale(float scale) { timeScale_ = scale < 0.0f ? 0.0f : scale; }
    std::int64_t frameCount() const { return frameCount_; }
    bool inFixedStep() const { return inFixedStep_; }

    // Engine-side stepping.
    void BeginFrame(float realDelta);
    // Returns true while another fixed step is due this frame.
    bool NextFixedStep();
    void EndFixedSteps() { inFixedStep_ = false; }

private:
    double time_ = 0.0;
    double unscaledTime_ = 0.0;
    double fixedTime_ = 0.0;
    double accumulator_ = 0.0;
    float delta_ = 0.0f;
    float unscaledDelta_ = 0.0f;
    float timeScale_ = 1.0f;
    std::int64_t frameCount_ = 0;
    int stepsThisFrame_ = 0;
    bool inFixedStep_ = false;
};

}  // namespace busline
