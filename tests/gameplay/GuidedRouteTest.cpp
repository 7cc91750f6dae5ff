#include <gtest/gtest.h>

#include "core/LoadContext.h"
#include "gameplay/GuidedRoute.h"
#include "roads/LaneGraph.h"
#include "roads/RoadLayout.h"
#include "roads/RoadMapLoader.h"

namespace busline::test {
namespace {

// A straight avenue 400 m long, two lanes each way: north (+Z) at x = +1.75
// and +5.25, south at -1.75 and -5.25, with a turning place at each end. The
// stop is 250 m up it on the outer northbound lane; lanes of a road do not
// join, so from the inner one the lane route would go round by the far end.
class Road : public ::testing::Test {
protected:
    static Json Map() {
        return Json::parse(R"({
            "name": "Straight",
            "nodes": [{"id": "south", "position": [0, 0, 0]}, {"id": "north", "position": [0, 0, 400]}],
            "roads": [{"id": "r", "from": "south", "to": "north", "lanes": 4, "laneWidth": 3.5}]
        })");
    }
    RoadLayout layout{RoadMapLoader::Parse(Map(), "Straight.json")};
    LaneGraph lanes{layout};
    const Vec3 stop{5.25f, 0.0f, 250.0f};
    static constexpr Vec3 kNorth{0, 0, 1}, kSouth{0, 0, -1};
};

TEST_F(Road, TheBusOvertakingInTheOncomingLaneKeepsItsOwnRoute) {
    struct Case {
        const char* what;
        Vec3 position, heading;
        float low, high;  // the metres to the stop
    };
    const Case cases[] = {
        {"on its lane", {5.25f, 0, 100}, kNorth, 145.0f, 155.0f},
        {"in the inner lane", {1.75f, 0, 100}, kNorth, 145.0f, 155.0f},
        {"in the oncoming lane, overtaking", {-1.75f, 0, 100}, glm::normalize(Vec3(-0.3f, 0, 1)), 145.0f, 155.0f},
        {"across in the far oncoming lane", {-5.25f, 0, 100}, kNorth, 145.0f, 155.0f},
        {"turned round on its lane", {5.25f, 0, 100}, kSouth, 340.0f, 380.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GuidedRoute route;
        route.Plan(lanes, c.position, c.heading, stop);
        ASSERT_FALSE(route.empty());
        EXPECT_GT(route.remaining(), c.low);
        EXPECT_LT(route.remaining(), c.high);
        EXPECT_GT(glm::dot(route.points()[1] - route.points()[0], c.heading), 0.0f) << "starts the way the bus faces";
    }
}

TEST_F(Road, AHeldRouteFollowsTheBusUntilItLeavesOrTurnsRound) {
    GuidedRoute route;
    route.Plan(lanes, {5.25f, 0, 10}, kNorth, stop);
    ASSERT_FALSE(route.empty());
    const float planned = route.remaining();
    struct Step {
        const char* what;
        Vec3 position, heading;
        bool onRoute;
        float remaining;  // when on it
    };
    const Step steps[] = {
        {"driven 20 m along", {5.25f, 0, 30}, kNorth, true, planned - 20.0f},
        {"pulled out to overtake", {-1.75f, 0, 40}, glm::normalize(Vec3(-0.2f, 0, 1)), true, planned - 30.0f},
        {"back in", {5.25f, 0, 55}, kNorth, true, planned - 45.0f},
        {"reversed a little", {5.25f, 0, 52}, kNorth, true, planned - 42.0f},
        {"off the road", {25.0f, 0, 52}, kNorth, false, 0.0f},
        {"turned round", {5.25f, 0, 52}, kSouth, false, 0.0f},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        EXPECT_EQ(route.Follow(s.position, s.heading), s.onRoute);
        if (s.onRoute) {
            EXPECT_NEAR(route.remaining(), s.remaining, 0.5f);
        }
    }
    EXPECT_NEAR(route.travelled(), 42.0f, 0.5f) << "a failed follow keeps the last place";
}

TEST_F(Road, AnEmptyRouteIsNeverFollowed) {
    GuidedRoute route;
    route.Set(LaneRoute{});
    EXPECT_TRUE(route.empty());
    EXPECT_FALSE(route.Follow({0, 0, 0}, kNorth));
    route.Plan(lanes, {5.25f, 0, 30}, kNorth, {5.25f, 0, 60});
    EXPECT_NEAR(route.remaining(), 30.0f, 0.5f);
    route.Clear();
    EXPECT_TRUE(route.empty());
}

}  // namespace
}  // namespace busline::test
