#pragma once

namespace busline {

// Keeps the CPU at most one frame ahead of the GPU. A software rasteriser
// (llvmpipe) never blocks at the swap: unpaced, the game queues frames
// faster than its threads draw them, and every queued frame holds its own
// copy of the draws' uniforms (gigabytes, and seconds of input lag).
// Needs a current GL context for its whole life.
class FramePacer {
public:
    FramePacer() = default;
    ~FramePacer();
    FramePacer(const FramePacer&) = delete;
    FramePacer& operator=(const FramePacer&) = delete;

    // Before the frame's draws: waits until the previous frame is drawn.
    void WaitForPreviousFrame();
    // After the swap: marks the end of this frame's commands.
    void EndFrame();

private:
    void* fence_ = nullptr;  // a GLsync
};

}  // namespace busline
