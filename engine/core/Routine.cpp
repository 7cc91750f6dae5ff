/*
 * Resumes a coroutine and builds the waits it can suspend on. Each wait fixes its target when it
 * is made and compares the clock with it at every poll.
 */
#include "core/Routine.h"

#include "core/Engine.h"

namespace busline {

void Routine::Resume() {
    // Cleared before resuming: a wait sets it anew, and a routine that suspends without one is
    // ready on the next pass.
    handle_.promise().ready = nullptr;
    handle_.resume();
    if (auto error = handle_.promise().error) {
        handle_.promise().error = nullptr;
        std::rethrow_exception(error);
    }
}

WaitUntil WaitForSeconds(float seconds) {
    const GameClock& clock = Engine::Current().clock();
    const double due = clock.time() + seconds;
    return WaitUntil{[&clock, due] { return clock.time() >= due; }};
}

WaitUntil WaitForSecondsRealtime(float seconds) {
    const GameClock& clock = Engine::Current().clock();
    const double due = clock.unscaledTime() + seconds;
    return WaitUntil{[&clock, due] { return clock.unscaledTime() >= due; }};
}

WaitUntil NextFrame() {
    const GameClock& clock = Engine::Current().clock();
    const auto frame = clock.frameCount();
    return WaitUntil{[&clock, frame] { return clock.frameCount() > frame; }};
}

}  // namespace busline
