/*
 * Checks that equal seeds repeat the same random sequence within its bounds, and that the game
 * clock keeps scaled and unscaled time apart.
 */
#include <gtest/gtest.h>

#include <set>

#include "core/GameClock.h"
#include "core/Random.h"

namespace busline::test {
namespace {

TEST(Random, SameSeedSameSequence) {
    Random a(42), b(42), c(43);
    bool differs = false;
    for (int i = 0; i < 100; ++i) {
        const int x = a.Range(0, 1000);
        EXPECT_EQ(x, b.Range(0, 1000));
        differs = differs || x != c.Range(0, 1000);
    }
    EXPECT_TRUE(differs);
}

TEST(Random, IntegerUpperBoundIsExclusiveFloatInclusive) {
    Random r(7);
    // With 2000 draws over four values, missing one is practically impossible, so a size of 4
    // shows that 0 to 3 all occur.
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        const int x = r.Range(0, 4);
        ASSERT_GE(x, 0);
        ASSERT_LT(x, 4);
        seen.insert(x);
        const float f = r.Range(2.0f, 3.0f);
        ASSERT_GE(f, 2.0f);
        ASSERT_LE(f, 3.0f);
    }
    EXPECT_EQ(seen.size(), 4u);
    EXPECT_EQ(r.Range(5, 5), 5) << "an empty range gives its minimum";
    EXPECT_EQ(r.Range(-3, -2), -3);
}

TEST(GameClock, ScaledAndUnscaledTime) {
    GameClock clock;
    clock.setTimeScale(0.5f);
    clock.BeginFrame(0.1f);
    EXPECT_NEAR(clock.time(), 0.05, 1e-6);
    EXPECT_NEAR(clock.unscaledTime(), 0.1, 1e-6);
    EXPECT_FLOAT_EQ(clock.deltaTime(), 0.05f);
    // A 10 s frame is cut to the maximum delta, yet still counts as one frame.
    clock.BeginFrame(10.0f);
    EXPECT_FLOAT_EQ(clock.unscaledDeltaTime(), GameClock::kMaxFrameDelta);
    EXPECT_EQ(clock.frameCount(), 2);
}

}  // namespace
}  // namespace busline::test
