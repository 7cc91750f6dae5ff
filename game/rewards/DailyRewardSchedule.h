#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace busline {

// When the next daily reward is due, from the stored time of the last claim
// (UTC text, see WallClock::Format) and the wall clock. A reward is due once
// more than the interval has passed since the claim, or when there is no
// readable claim time. A clock that stands before the claim (set back, or a
// claim made while it ran years ahead) grants nothing and restarts the wait
// from now, so the player waits at most one interval.
struct DailyRewardSchedule {
    enum class Kind { FirstClaim, Unreadable, Waiting, Due, ClockWentBack };

    Kind kind = Kind::FirstClaim;
    std::int64_t secondsLeft = 0;  // 0 when due
    float hoursElapsed = 0.0f;    // since the claim; 0 unless Waiting or Due

    bool due() const { return kind == Kind::FirstClaim || kind == Kind::Unreadable || kind == Kind::Due; }

    static std::int64_t IntervalSeconds(float hours);
    static DailyRewardSchedule Check(std::string_view lastSavedTime, std::int64_t nowUtc, float hours);
    // "HH:MM:SS"; hours beyond 99 still show in full.
    static std::string Countdown(std::int64_t seconds);
};

}  // namespace busline
