#pragma once
#include <functional>
#include <optional>

namespace busline {

class Engine;

struct LoopResult {
    double simulatedSeconds = 0.0;
    double wallSeconds = 0.0;
};

// Called before each frame with its measured length: returns the length to
// run it with, or nothing to stop (a replay's tape ran out).
using FrameLength = std::function<std::optional<float>(float measured)>;

// Runs frames until the game quits or `seconds` of game time have passed.
// Fast mode ticks back to back at 1/60 s; otherwise frames are paced to the
// engine's frame-rate target in real time.
// `afterTick` runs after every frame (drawing, sound); returning false stops.
LoopResult RunGameLoop(Engine& engine, bool fast, std::optional<double> seconds, const std::function<bool()>& afterTick = {},
                       const FrameLength& frameLength = {});

// Asks a running loop to stop after the current frame (from a signal handler).
void RequestLoopStop();

}  // namespace busline
