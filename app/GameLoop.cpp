/*
 * Drives the engine frame by frame until a stop request, a quit, the time limit or one of the two
 * callbacks ends it. Each round settles the frame's length, ticks the engine with it and then runs
 * afterTick; the modes differ only in where the length comes from and whether the loop sleeps.
 */
#include "GameLoop.h"

#include <atomic>
#include <chrono>
#include <thread>

#include "core/Engine.h"

namespace busline {
namespace {
// Atomic because a signal handler sets it while the loop reads it. Nothing sets it back to false.
std::atomic<bool> g_stop{false};
constexpr float kFixedFrame = 1.0f / 60.0f;
}  // namespace

void RequestLoopStop() { g_stop = true; }

LoopResult RunGameLoop(Engine& engine, bool fast, std::optional<double> seconds, const std::function<bool()>& afterTick,
                       const FrameLength& frameLength) {
    using Clock = std::chrono::steady_clock;
    const auto wallStart = Clock::now();
    const double gameStart = engine.clock().time();
    auto last = wallStart;
    while (!g_stop && !engine.quitRequested()) {
        // Summed frame lengths can land a hair below the limit; the small allowance avoids one
        // frame too many.
        if (seconds && engine.clock().time() - gameStart >= *seconds - 1e-9) break;
        auto lengthOf = [&](float measured) { return frameLength ? frameLength(measured) : std::optional<float>(measured); };
        if (fast) {
            const std::optional<float> length = lengthOf(kFixedFrame);
            if (!length) break;
            engine.Tick(*length);
            if (afterTick && !afterTick()) break;
            continue;
        }
        const int target = engine.targetFrameRate > 0 ? engine.targetFrameRate : 60;
        const auto frameLength = std::chrono::duration<double>(1.0 / target);
        // After a slow frame this moment has already passed, so there is no sleep and the longer
        // time shows up in the measured length.
        std::this_thread::sleep_until(last + std::chrono::duration_cast<Clock::duration>(frameLength));
        const auto now = Clock::now();
        const std::optional<float> length = lengthOf(std::chrono::duration<float>(now - last).count());
        if (!length) break;
        engine.Tick(*length);
        // now was taken before the tick, so the tick's own work counts towards the next frame's
        // wait.
        last = now;
        if (afterTick && !afterTick()) break;
    }
    return {engine.clock().time() - gameStart, std::chrono::duration<double>(Clock::now() - wallStart).count()};
}

}  // namespace busline
