#include <gtest/gtest.h>

#include "autopilot/RoutePlace.h"

namespace busline::test {
namespace {

// There and back along the same street, a few metres apart: the bus coming
// back is nearer the way out than the way back, so only the window keeps it.
const std::vector<Vec3> kThereAndBack{{0, 0, 0}, {0, 0, 50}, {-4, 0, 54}, {-8, 0, 50}, {-8, 0, 0}};

TEST(RoutePlace, FindsTheFootOfThePerpendicularOnTheGround) {
    const RoutePlace place = NearestOnRoute(kThereAndBack, {1.5f, 7.0f, 20.0f}, 0, 40);
    EXPECT_EQ(place.segment, 0u);
    EXPECT_NEAR(place.t, 0.4f, 1e-5f);
    EXPECT_NEAR(place.distance, 1.5f, 1e-5f) << "heights play no part";
}

TEST(RoutePlace, LooksOnlyOnFromWhereItWas) {
    const Vec3 comingBack{-3.5f, 0.0f, 20.0f};  // nearer the way out (3.5 m) than the way back (4.5 m)
    EXPECT_EQ(NearestOnRoute(kThereAndBack, comingBack, 0, 40).segment, 0u);
    const RoutePlace place = NearestOnRoute(kThereAndBack, comingBack, 3, 40);
    EXPECT_EQ(place.segment, 3u);
    EXPECT_NEAR(place.distance, 4.5f, 1e-5f);
    // On the way back itself, but that lies beyond a window of two segments.
    EXPECT_EQ(NearestOnRoute(kThereAndBack, {-8, 0, 10}, 0, 2).segment, 0u);
}

}  // namespace
}  // namespace busline::test
