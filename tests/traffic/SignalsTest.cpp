#include <gtest/gtest.h>

#include <memory>

#include "GameTypes.h"
#include "core/Engine.h"
#include "core/GameObject.h"
#include "core/World.h"
#include "gameplay/SignalCycle.h"
#include "gameplay/TrafficLights.h"
#include "render/MeshRenderer.h"
#include "roads/RoadNetwork.h"
#include "TrafficMaps.h"

namespace busline::test {
namespace {

constexpr SignalAspect G = SignalAspect::Green, A = SignalAspect::Amber, R = SignalAspect::Red;

TEST(SignalCycle, ApproachesTakeTurnsThroughGreenAmberAndAllRed) {
    // 10 s green, 3 s amber, 2 s all-red: a 15 s slot, a 45 s cycle for three approaches.
    const SignalCycle cycle({10.0f, 3.0f, 2.0f}, 3);
    EXPECT_DOUBLE_EQ(cycle.cycle(), 45.0);
    struct Row {
        double time;
        SignalAspect first, second, third;
    };
    const Row rows[] = {
        {0.0, G, R, R},   {9.99, G, R, R},  {10.0, A, R, R},  {12.99, A, R, R}, {13.0, R, R, R},  // all-red clearance
        {14.99, R, R, R}, {15.0, R, G, R},  {25.5, R, A, R},  {28.5, R, R, R},  {30.0, R, R, G},
        {43.0, R, R, R},  {45.0, G, R, R},  {45.0 * 100 + 16.0, R, G, R},  // the cycle repeats
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.time);
        EXPECT_EQ(cycle.Aspect(0, row.time), row.first);
        EXPECT_EQ(cycle.Aspect(1, row.time), row.second);
        EXPECT_EQ(cycle.Aspect(2, row.time), row.third);
    }
    // An approach the junction does not have never gets green.
    EXPECT_EQ(cycle.Aspect(3, 0.0), R);
    EXPECT_EQ(cycle.Aspect(-1, 0.0), R);
}

TEST(SignalCycle, AnOffsetShiftsTheCycleAndNeverTwoApproachesMove) {
    const SignalCycle plain({14.0f, 3.0f, 2.0f}, 4), late({14.0f, 3.0f, 2.0f}, 4, -7.0f);
    for (double t = 0.0; t < 200.0; t += 0.25) {
        EXPECT_EQ(late.Aspect(0, t + 7.0), plain.Aspect(0, t));
        int moving = 0;  // green or amber
        for (int a = 0; a < 4; ++a) moving += late.Aspect(a, t) != R;
        EXPECT_LE(moving, 1) << "at " << t;
    }
}

TEST(JunctionRules, EachKindOfJunctionSaysWhoGoesFirst) {
    const TrafficMap cross(kCrossroads), tee(kTee), ring(kRoundabout);
    EXPECT_EQ(cross.rules.ControlAt(cross.Node("c")), JunctionControl::Signals);
    EXPECT_EQ(cross.rules.ControlAt(cross.Node("n")), JunctionControl::None);
    // Four approaches with their lanes; a stop line across the arriving half of the road.
    ASSERT_EQ(cross.rules.ApproachesAt(cross.Node("c")).size(), 4u);
    for (const SignalApproach& a : cross.rules.approaches()) {
        EXPECT_EQ(a.lanes.size(), 2u);
        EXPECT_NEAR(glm::distance(a.stopLeft, a.stopRight), 7.0f, 1e-3f);
        for (int l : a.lanes) {
            EXPECT_EQ(cross.rules.ApproachOf(l), &a - cross.rules.approaches().data());
            // The lane ends on its stop line, driving the approach's way.
            const auto& lane = cross.lanes.lanes()[static_cast<std::size_t>(l)];
            const Vec3 end = lane.points.back();
            const Vec3 across = glm::normalize(a.stopRight - a.stopLeft);
            EXPECT_NEAR(glm::dot(end - a.stopLeft, a.travel), 0.0f, 0.05f);
            EXPECT_GT(glm::dot(end - a.stopLeft, across), 0.0f);
            EXPECT_GT(glm::dot(cross.lanes.DirectionAt(l, lane.length()), a.travel), 0.99f);
        }
    }
    // At the tee the avenue runs straight through; the side street gives way.
    EXPECT_EQ(tee.rules.ControlAt(tee.Node("t")), JunctionControl::GiveWay);
    EXPECT_TRUE(tee.rules.signalledNodes().empty());
    for (int l : tee.Arriving("avenue west", "t")) EXPECT_TRUE(tee.rules.HasPriority(l));
    for (int l : tee.Arriving("avenue east", "t")) EXPECT_TRUE(tee.rules.HasPriority(l));
    for (int l : tee.Arriving("side street", "t")) EXPECT_FALSE(tee.rules.HasPriority(l));
    // On the roundabout the ring goes first.
    EXPECT_EQ(ring.rules.ControlAt(ring.Node("rw")), JunctionControl::Roundabout);
    for (int l : ring.Arriving("nw", "rw")) EXPECT_TRUE(ring.rules.HasPriority(l));
    for (int l : ring.Arriving("in", "rw")) EXPECT_FALSE(ring.rules.HasPriority(l));
}

TEST(LaneGraph, ConnectorsThatCrossOrMergeConflict) {
    const TrafficMap cross(kCrossroads);
    const int fromSouth = cross.Arriving("south", "c").back(), fromWest = cross.Arriving("west", "c").back();
    const int southStraight = cross.ConnectorOnto(fromSouth, "north"), westStraight = cross.ConnectorOnto(fromWest, "east");
    const int southRight = cross.ConnectorOnto(fromSouth, "east");
    ASSERT_GE(southStraight, 0);
    ASSERT_GE(westStraight, 0);
    ASSERT_GE(southRight, 0);
    EXPECT_TRUE(cross.lanes.lanes()[static_cast<std::size_t>(southStraight)].connector());
    EXPECT_EQ(cross.lanes.lanes()[static_cast<std::size_t>(southStraight)].node, cross.Node("c"));
    EXPECT_TRUE(cross.lanes.Conflict(southStraight, westStraight)) << "crossing paths";
    EXPECT_TRUE(cross.lanes.Conflict(westStraight, southStraight));
    EXPECT_TRUE(cross.lanes.Conflict(southRight, westStraight)) << "both end on the east avenue's kerb lane";
    // Right turns from opposite corners stay apart.
    const int northRight = cross.ConnectorOnto(cross.Arriving("north", "c").back(), "west");
    ASSERT_GE(northRight, 0);
    EXPECT_FALSE(cross.lanes.Conflict(southRight, northRight));
    EXPECT_FALSE(cross.lanes.Conflict(southStraight, southStraight));
    // Points along a lane stay on it.
    const auto& lane = cross.lanes.lanes()[static_cast<std::size_t>(fromSouth)];
    EXPECT_NEAR(glm::distance(cross.lanes.PointAt(fromSouth, 0.0f), lane.points.front()), 0.0f, 1e-4f);
    EXPECT_NEAR(glm::distance(cross.lanes.PointAt(fromSouth, 1e6f), lane.points.back()), 0.0f, 1e-4f);
    EXPECT_NEAR(glm::distance(cross.lanes.PointAt(fromSouth, 100.0f), lane.points.front()), 100.0f, 1e-3f);
}

// The shipped city: a head over each approach of each signalled junction,
// showing one lit lamp, the one its approach's aspect says.
TEST(TrafficLights, TheCityHeadsShowTheirApproachesAspects) {
    Engine engine(EngineConfig{.assetsDir = BUSLINE_ASSETS_DIR, .echoLog = false});
    RegisterGameTypes(engine.types());
    ASSERT_TRUE(engine.scenes().LoadSceneNow("Gameplay"));
    engine.Tick(1.0f / 60.0f);
    auto* lights = engine.world().FindObjectOfType<TrafficLights>();
    ASSERT_TRUE(lights && lights->ready());
    const auto& approaches = lights->rules()->approaches();
    EXPECT_GE(lights->rules()->signalledNodes().size(), 3u);
    ASSERT_EQ(lights->transform().children().size(), approaches.size());
    int sawGreen = 0;
    for (int frame = 0; frame < 60 * 80; frame += 30) {
        for (int i = 0; i < 30; ++i) engine.Tick(1.0f / 60.0f);
        const double now = lights->shownTime();
        for (std::size_t a = 0; a < approaches.size(); ++a) {
            const Transform* head = lights->transform().children()[a];
            ASSERT_EQ(head->children().size(), 3u);
            int lit = -1, litCount = 0;
            for (int k = 0; k < 3; ++k) {
                const auto* lamp = head->children()[static_cast<std::size_t>(k)]->gameObject().GetComponent<MeshRenderer>();
                if (lamp->currentMaterial().color.r + lamp->currentMaterial().color.g > 0.9f) lit = k, ++litCount;
            }
            ASSERT_EQ(litCount, 1);
            const SignalAspect aspect = lights->AspectOf(static_cast<int>(a), now);
            EXPECT_EQ(lit, aspect == R ? 0 : aspect == A ? 1 : 2);
            sawGreen += aspect == G;
        }
    }
    EXPECT_GT(sawGreen, 0);
}

}  // namespace
}  // namespace busline::test
