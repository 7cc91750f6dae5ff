/*
 * Converts between seconds since 1970 and a fixed 20-character UTC text, and reads the system
 * clock. Format and Parse both split time into whole days, which the chrono calendar types handle,
 * and a rest within the day.
 */
#include "core/WallClock.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

namespace busline {
namespace {

using namespace std::chrono;

constexpr std::int64_t kDay = 86400;
// 0000-01-01 and 9999-12-31 23:59:59, so four-digit years always fit.
const std::int64_t kEarliest = sys_days{year{0} / January / 1}.time_since_epoch().count() * kDay;
// The last second of that day: its midnight plus 86399.
const std::int64_t kLatest = sys_days{year{9999} / December / 31}.time_since_epoch().count() * kDay + kDay - 1;

// Rounds down where plain division rounds towards zero. FloorDiv(-1, 86400) is -1, not 0, so the
// second before 1970 falls on the day before, with 86399 seconds gone.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

// Accepts digits only, no sign or space. The caller must have checked that at + count lies within
// the text.
bool Digits(std::string_view text, std::size_t at, std::size_t count, int& out) {
    out = 0;
    for (std::size_t i = at; i < at + count; ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        out = out * 10 + (text[i] - '0');
    }
    return true;
}

}  // namespace

std::string WallClock::Format(std::int64_t utcSeconds) {
    const std::int64_t t = std::clamp(utcSeconds, kEarliest, kLatest);
    const std::int64_t days = FloorDiv(t, kDay);
    // In 0..86399 for times before 1970 too, thanks to the rounding down. For 90061, days is 1 and
    // rest is 3661, giving 1970-01-02T01:01:01Z.
    const std::int64_t rest = t - days * kDay;
    const year_month_day date{sys_days{std::chrono::days{days}}};
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02d:%02d:%02dZ", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()), static_cast<int>(rest / 3600),
                  static_cast<int>(rest / 60 % 60), static_cast<int>(rest % 60));
    return text;
}

std::optional<std::int64_t> WallClock::Parse(std::string_view text) {
    // YYYY-MM-DDTHH:MM:SSZ
    if (text.size() != 20 || text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' || text[16] != ':' ||
        text[19] != 'Z')
        return std::nullopt;
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
    if (!Digits(text, 0, 4, y) || !Digits(text, 5, 2, mo) || !Digits(text, 8, 2, d) || !Digits(text, 11, 2, h) ||
        !Digits(text, 14, 2, mi) || !Digits(text, 17, 2, s))
        return std::nullopt;
    const year_month_day date{year{y}, month{static_cast<unsigned>(mo)}, day{static_cast<unsigned>(d)}};
    // ok() knows month lengths and leap years, so 2023-02-29 is refused. A leap second written as
    // :60 is refused as well.
    if (!date.ok() || h > 23 || mi > 59 || s > 59) return std::nullopt;
    return sys_days{date}.time_since_epoch().count() * kDay + h * 3600 + mi * 60 + s;
}

std::int64_t SystemWallClock::NowUtc() const {
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

}  // namespace busline
