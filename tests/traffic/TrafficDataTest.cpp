#include <gtest/gtest.h>

#include "gameplay/TrafficSystem.h"

namespace busline::test {
namespace {

TEST(TrafficHours, TheShareRunsStraightFromOneHourToTheNextAndRoundMidnight) {
    const std::vector<TrafficHour> day{{6.0f, 0.5f}, {8.0f, 1.0f}, {20.0f, 0.4f}};
    struct Row {
        float hour;
        float share;
    };
    const Row rows[] = {
        {6.0f, 0.5f},   {7.0f, 0.75f},  {8.0f, 1.0f},  {14.0f, 0.7f},  {20.0f, 0.4f},
        {1.0f, 0.45f},  // from 20:00 (0.4) to 6:00 the next day (0.5): 5 of 10 hours
        {23.0f, 0.43f}, {24.0f + 7.0f, 0.75f}, {-17.0f, 0.75f},  // hours past the day wrap round
    };
    for (const Row& row : rows) EXPECT_NEAR(ShareAt(day, row.hour), row.share, 1e-4f) << row.hour;
    EXPECT_FLOAT_EQ(ShareAt({}, 3.0f), 1.0f) << "no table: the same all day";
    EXPECT_FLOAT_EQ(ShareAt({{9.0f, 0.6f}}, 3.0f), 0.6f) << "one entry: all day";
    EXPECT_FLOAT_EQ(ShareAt({{9.0f, 0.6f}}, 21.0f), 0.6f);
    EXPECT_FLOAT_EQ(ShareAt({{0.0f, -2.0f}}, 5.0f), 0.0f) << "never below none";
    // The order of the entries does not matter.
    const std::vector<TrafficHour> shuffled{{20.0f, 0.4f}, {6.0f, 0.5f}, {8.0f, 1.0f}};
    for (float h = 0.0f; h < 24.0f; h += 0.5f) EXPECT_FLOAT_EQ(ShareAt(shuffled, h), ShareAt(day, h)) << h;
    // A kind's share follows its own table.
    TrafficKind van;
    van.share = 2.0f;
    van.hours = {{6.0f, 1.5f}, {18.0f, 0.5f}};
    EXPECT_FLOAT_EQ(van.ShareAt(6.0f), 3.0f);
    EXPECT_FLOAT_EQ(van.ShareAt(18.0f), 1.0f);
    EXPECT_FLOAT_EQ(van.ShareAt(12.0f), 2.0f);
}

}  // namespace
}  // namespace busline::test
