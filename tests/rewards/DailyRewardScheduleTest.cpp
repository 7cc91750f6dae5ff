/*
 * Calls the reward clock directly with no engine: the text form of a time, whether a reward is
 * due, and the countdown text. Claims are kept as text, so the schedule tests format a fixed
 * moment with WallClock::Format and hand Check its own "now". No result depends on when the tests
 * run.
 */
#include <gtest/gtest.h>

#include <string>

#include "RewardsFixture.h"
#include "core/WallClock.h"
#include "rewards/DailyRewardSchedule.h"

namespace busline::test {
namespace {

using Kind = DailyRewardSchedule::Kind;

TEST(WallClockText, RoundTripsAndRefusesAnythingElse) {
    EXPECT_EQ(WallClock::Format(0), "1970-01-01T00:00:00Z");
    EXPECT_EQ(WallClock::Format(kMarch1), "2026-03-01T12:00:00Z");
    // One second before the epoch belongs to the previous day, which division rounding towards
    // zero would get wrong.
    EXPECT_EQ(WallClock::Format(-1), "1969-12-31T23:59:59Z");
    for (std::int64_t t : {std::int64_t{0}, kMarch1, kMarch1 + 59, std::int64_t{951782400} /* 2000-02-29 */})
        EXPECT_EQ(WallClock::Parse(WallClock::Format(t)), t) << t;
    // These cover shape as well as range: a missing Z, a space for the T, February 30, hour 24,
    // month 13, and a signed year that a lenient number reader would accept.
    for (const char* bad : {"", "yesterday", "2026-03-01 12:00:00", "2026-03-01T12:00:00", "2026-02-30T12:00:00Z",
                            "2026-03-01T24:00:00Z", "2026-13-01T00:00:00Z", "+026-03-01T12:00:00Z", "3/1/2026 12:00:00 PM"})
        EXPECT_FALSE(WallClock::Parse(bad).has_value()) << bad;
    // Far beyond four-digit years the text stays parseable.
    EXPECT_EQ(WallClock::Format(INT64_MAX), "9999-12-31T23:59:59Z");
}

TEST(DailyRewardScheduleTest, DueOrNotByTheTimeSinceTheClaim) {
    struct Case {
        const char* what;
        std::int64_t sinceClaim;  // now minus the stored claim time
        Kind kind;
        std::int64_t secondsLeft;
    };
    // The interval must be exceeded, not just reached: at exactly 24 hours nothing is left to
    // wait, yet the kind is still Waiting. A claim later than now reports a whole interval, not
    // the larger real gap.
    const Case cases[] = {
        {"just claimed", 0, Kind::Waiting, 24 * kHour},
        {"two hours later", 2 * kHour, Kind::Waiting, 22 * kHour},
        {"exactly one interval", 24 * kHour, Kind::Waiting, 0},
        {"a moment after", 24 * kHour + 1, Kind::Due, 0},
        {"days missed: still one reward", 5 * 24 * kHour, Kind::Due, 0},
        {"the clock jumped years ahead", 20LL * 365 * 24 * kHour, Kind::Due, 0},
        {"the clock was set back an hour", -kHour, Kind::ClockWentBack, 24 * kHour},
        {"the claim was made years in the future", -10LL * 365 * 24 * kHour, Kind::ClockWentBack, 24 * kHour},
    };
    for (const Case& c : cases) {
        const auto s = DailyRewardSchedule::Check(WallClock::Format(kMarch1), kMarch1 + c.sinceClaim, 24.0f);
        EXPECT_EQ(s.kind, c.kind) << c.what;
        EXPECT_EQ(s.secondsLeft, c.secondsLeft) << c.what;
        EXPECT_EQ(s.due(), c.kind == Kind::Due) << c.what;
    }
}

TEST(DailyRewardScheduleTest, NoClaimOrAnUnreadableOneMakesTheRewardDue) {
    EXPECT_EQ(DailyRewardSchedule::Check("", kMarch1, 24.0f).kind, Kind::FirstClaim);
    EXPECT_EQ(DailyRewardSchedule::Check("12/25/2026 9:00:00 PM", kMarch1, 24.0f).kind, Kind::Unreadable);
    EXPECT_TRUE(DailyRewardSchedule::Check("", kMarch1, 24.0f).due());
    EXPECT_TRUE(DailyRewardSchedule::Check("garbage", kMarch1, 24.0f).due());
}

TEST(DailyRewardScheduleTest, CountdownText) {
    // 22 hours less a second is 79199 seconds, hence 21:59:59.
    EXPECT_EQ(DailyRewardSchedule::Countdown(22 * kHour - 1), "21:59:59");
    EXPECT_EQ(DailyRewardSchedule::Countdown(24 * kHour), "24:00:00");
    EXPECT_EQ(DailyRewardSchedule::Countdown(61), "00:01:01");
    EXPECT_EQ(DailyRewardSchedule::Countdown(-5), "00:00:00");
}

}  // namespace
}  // namespace busline::test
