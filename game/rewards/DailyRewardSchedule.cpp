/*
 * Works out from the stored claim time, the current time and an interval in hours whether a reward
 * is due and how long is left. Check only calculates; storing a restarted wait is left to its
 * callers.
 */
#include "rewards/DailyRewardSchedule.h"

#include <cmath>
#include <cstdio>

#include "core/WallClock.h"

namespace busline {

std::int64_t DailyRewardSchedule::IntervalSeconds(float hours) {
    // An interval of 0 makes the reward due one second after a claim.
    if (!std::isfinite(hours) || hours <= 0.0f) return 0;
    return std::llround(static_cast<double>(hours) * 3600.0);
}

DailyRewardSchedule DailyRewardSchedule::Check(std::string_view lastSavedTime, std::int64_t nowUtc, float hours) {
    DailyRewardSchedule s;
    if (lastSavedTime.empty()) return s;
    const auto saved = WallClock::Parse(lastSavedTime);
    if (!saved) {
        s.kind = Kind::Unreadable;
        return s;
    }
    const std::int64_t interval = IntervalSeconds(hours);
    const std::int64_t elapsed = nowUtc - *saved;
    if (elapsed < 0) {
        s.kind = Kind::ClockWentBack;
        s.secondsLeft = interval;
        return s;
    }
    s.hoursElapsed = static_cast<float>(static_cast<double>(elapsed) / 3600.0);
    // Strictly greater: at 24 hours, 86400 elapsed seconds still wait with 0 left, and 86401 are
    // due.
    if (elapsed > interval) {
        s.kind = Kind::Due;
        return s;
    }
    s.kind = Kind::Waiting;
    s.secondsLeft = interval - elapsed;
    return s;
}

std::string DailyRewardSchedule::Countdown(std::int64_t seconds) {
    if (seconds < 0) seconds = 0;
    char text[32];
    // 3725 seconds read "01:02:05".
    std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", static_cast<long long>(seconds / 3600),
                  static_cast<long long>(seconds / 60 % 60), static_cast<long long>(seconds % 60));
    return text;
}

}  // namespace busline
