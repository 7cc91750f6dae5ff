/*
 * Checks traffic signals from the arithmetic of one cycle up to the lamps of the loaded city. The
 * SignalCycle tests build cycles by hand and ask for aspects at chosen times; the junction and
 * lane tests build small maps and check who has priority and which connectors conflict. The last
 * two load the Gameplay scene and tick the engine once before they require the lights to be ready.
 * Mind the two ways of counting approaches: a SignalCycle numbers those of its own junction from
 * 0, while TrafficLights and JunctionRules number them over the whole map.
 */
#include <gtest/gtest.h>

#include <memory>

#include "GameTypes.h"
#include "core/Engine.h"
#include "core/GameObject.h"
#include "core/World.h"
#include "gameplay/SignalCycle.h"
#include "gameplay/TrafficLights.h"
#include "render/MeshRenderer.h"
#include "roads/RoadLayout.h"
#include "roads/RoadNetwork.h"
#include "TrafficMaps.h"

namespace busline::test {
namespace {

constexpr SignalAspect G = SignalAspect::Green, A = SignalAspect::Amber, R = SignalAspect::Red;

// Steps through one hand-built cycle. A time on a boundary belongs to what follows it: 10.0 is
// already amber, 13.0 already red and 15.0 the second phase's green. Times outside the first cycle
// wrap round: 2416 is 16 s into a cycle, where approach 1 has green, and -13 counts as 11, where
// approaches 0 and 2 are on amber.
TEST(SignalCycle, PhasesTakeTurnsThroughGreenAmberAndAllRed) {
    // Approaches 0 and 2 together for 10 s green, 3 s amber, 2 s all-red; then
    // approach 1 alone for 6 s, 2 s and 1 s: a 24 s cycle.
    const SignalCycle cycle({{0, 2}, {1}}, {{10.0f, 3.0f, 2.0f}, {6.0f, 2.0f, 1.0f}});
    EXPECT_DOUBLE_EQ(cycle.cycle(), 24.0);
    EXPECT_EQ(cycle.phases(), 2);
    struct Row {
        double time;
        SignalAspect first, second, third;
    };
    const Row rows[] = {
        {0.0, G, R, G},   {9.99, G, R, G},  {10.0, A, R, A},  {12.99, A, R, A}, {13.0, R, R, R},  // all-red clearance
        {14.99, R, R, R}, {15.0, R, G, R},  {20.99, R, G, R}, {21.0, R, A, R},  {23.0, R, R, R},
        {24.0, G, R, G},  {24.0 * 100 + 16.0, R, G, R},  // the cycle repeats
        {-1.0, R, R, R},  {-24.0 + 11.0, A, R, A},       // and runs back before zero
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.time);
        EXPECT_EQ(cycle.Aspect(0, row.time), row.first);
        EXPECT_EQ(cycle.Aspect(1, row.time), row.second);
        EXPECT_EQ(cycle.Aspect(2, row.time), row.third);
    }
    // An approach no phase names never gets green, and waits the whole cycle.
    for (double t = 0.0; t < 24.0; t += 0.5) EXPECT_EQ(cycle.Aspect(3, t), R);
    EXPECT_EQ(cycle.Aspect(-1, 0.0), R);
    EXPECT_DOUBLE_EQ(cycle.RedSeconds(3), 24.0);
    // The longest red: own all-red then the other phase; the share of the cycle at red.
    EXPECT_DOUBLE_EQ(cycle.RedSeconds(0), 2.0 + 9.0);
    // Approach 1 turns red at 23 s, sits out its own 1 s of all-red and then the 15 s of the other
    // phase: 16 of the 24 s.
    EXPECT_DOUBLE_EQ(cycle.RedSeconds(1), 1.0 + 15.0);
    EXPECT_DOUBLE_EQ(cycle.RedShare(0), 11.0 / 24.0);
    EXPECT_DOUBLE_EQ(cycle.RedShare(1), 16.0 / 24.0);
    // An approach in two phases waits only between them.
    const SignalCycle twice({{0}, {1}, {0}}, {{10.0f, 3.0f, 2.0f}, {5.0f, 3.0f, 2.0f}, {10.0f, 3.0f, 2.0f}});
    // This cycle lasts 40 s. Approach 0 is red from 13 to 25 s and again from 38 to 40 s, and
    // RedSeconds gives the longer of the two, 12 s. The third phase starts at 25 s, so 31 s falls
    // in its green.
    EXPECT_DOUBLE_EQ(twice.RedSeconds(0), 2.0 + 10.0);
    EXPECT_EQ(twice.Aspect(0, 31.0), G);
}

// A negative offset makes the cycle run late: with -7, what `plain` shows at t comes at t + 7 in
// `late`. Shifting must leave the rest alone, so the loop also checks that the two groups never
// move at once and that the shares of green stay as timed.
TEST(SignalCycle, AnOffsetShiftsTheCycleAndOnlyOnePhaseEverMoves) {
    const std::vector<std::vector<int>> groups{{0, 2}, {1, 3}};
    const std::vector<SignalPhase> timings{{24.0f, 3.0f, 2.0f}, {18.0f, 3.0f, 2.0f}};
    const SignalCycle plain(groups, timings), late(groups, timings, -7.0f);
    int green[4] = {0, 0, 0, 0};
    // 520 s is ten whole cycles of 52 s, so a shifted start does not change the shares. Quarter
    // seconds are exact in binary and the sum does not drift. Approach 0 gets 96 green samples a
    // cycle, 960 in all, and 960 * 0.25 / 520 is 24 / 52.
    for (double t = 0.0; t < 520.0; t += 0.25) {
        EXPECT_EQ(late.Aspect(0, t + 7.0), plain.Aspect(0, t));
        // Green or amber: never two approaches of different phases at once.
        const bool first = late.Aspect(0, t) != R || late.Aspect(2, t) != R;
        const bool second = late.Aspect(1, t) != R || late.Aspect(3, t) != R;
        EXPECT_FALSE(first && second) << "at " << t;
        EXPECT_EQ(late.Aspect(0, t), late.Aspect(2, t)) << "opposite approaches go together";
        for (int a = 0; a < 4; ++a) green[a] += late.Aspect(a, t) == G;
    }
    // Every approach gets its green: 24 s or 18 s of each 52 s.
    EXPECT_DOUBLE_EQ(late.cycle(), 52.0);
    EXPECT_NEAR(green[0] * 0.25 / 520.0, 24.0 / 52.0, 0.001);
    EXPECT_NEAR(green[2] * 0.25 / 520.0, 24.0 / 52.0, 0.001);
    EXPECT_NEAR(green[1] * 0.25 / 520.0, 18.0 / 52.0, 0.001);
}

// Approaches are grouped when their directions of travel are opposite, and the group with more
// lanes comes first; with equal lanes the order of the input stands. In the first row east and
// west (1 and 3) have two lanes each and so go before north and south (0 and 2). An approach with
// no partner gets a phase of its own, like the stem of the tee.
TEST(SignalCycle, ApproachesFromStraightAcrossShareAPhaseTheMainRoadFirst) {
    const Vec3 north{0, 0, 1}, south{0, 0, -1}, east{1, 0, 0}, west{-1, 0, 0};
    // Its dot product with north is about -0.71, where a road straight across would give -1, so
    // the two must not share a green.
    const Vec3 slant = glm::normalize(Vec3{0.7f, 0.0f, -0.7f});  // 45 degrees off south: not across from north
    struct Row {
        const char* what;
        std::vector<Vec3> travel;
        std::vector<int> lanes;
        std::vector<std::vector<int>> groups;
    };
    const Row rows[] = {
        {"crossroads, the avenue across", {north, east, south, west}, {1, 2, 1, 2}, {{1, 3}, {0, 2}}},
        {"crossroads, equal roads", {north, east, south, west}, {2, 2, 2, 2}, {{0, 2}, {1, 3}}},
        {"tee", {east, north, west}, {2, 1, 2}, {{0, 2}, {1}}},
        {"a road at a slant", {north, slant, east}, {2, 2, 2}, {{0}, {1}, {2}}},
        {"one approach", {north}, {2}, {{0}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(OpposingGroups(row.travel, row.lanes), row.groups);
    }
}

TEST(JunctionRules, EachKindOfJunctionSaysWhoGoesFirst) {
    const TrafficMap cross(kCrossroads), tee(kTee), ring(kRoundabout);
    EXPECT_EQ(cross.rules.ControlAt(cross.Node("c")), JunctionControl::Signals);
    EXPECT_EQ(cross.rules.ControlAt(cross.Node("n")), JunctionControl::None);
    // Four approaches with their lanes; a stop line across the arriving half of the road.
    ASSERT_EQ(cross.rules.ApproachesAt(cross.Node("c")).size(), 4u);
    // The loop variable has to be a reference to the stored element: its address less the start of
    // the array is the index that ApproachOf is compared with below.
    for (const SignalApproach& a : cross.rules.approaches()) {
        EXPECT_EQ(a.lanes.size(), 2u);
        EXPECT_NEAR(glm::distance(a.stopLeft, a.stopRight), 7.0f, 1e-3f);
        for (int l : a.lanes) {
            EXPECT_EQ(cross.rules.ApproachOf(l), &a - cross.rules.approaches().data());
            // The lane ends on its stop line, driving the approach's way.
            const auto& lane = cross.lanes.lanes()[static_cast<std::size_t>(l)];
            const Vec3 end = lane.points.back();
            const Vec3 across = glm::normalize(a.stopRight - a.stopLeft);
            // Measured along the direction of travel, the lane's end must be level with the stop
            // line. The next check measures across the road and puts it to the right of the line's
            // left end.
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

// Conflict must give the same answer whichever connector is named first, and a connector does not
// conflict with itself. Both crossing paths and paths that end in the same lane count.
// ConnectorOnto can come back negative, so each result is asserted before it is used as an index.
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
    // A distance past the end is held at the last point instead of running on beyond the lane.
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
    // Each pass ticks 30 frames, half a second, before it looks, which makes 160 looks over 80 s
    // of game time.
    for (int frame = 0; frame < 60 * 80; frame += 30) {
        for (int i = 0; i < 30; ++i) engine.Tick(1.0f / 60.0f);
        // The expected aspect is asked for at the lights' own shownTime(), so that lamp and aspect
        // are compared for the same moment.
        const double now = lights->shownTime();
        for (std::size_t a = 0; a < approaches.size(); ++a) {
            // Heads and approaches are paired by index alone: child a of the lights stands for
            // approach a. The size check above keeps both lookups in range.
            const Transform* head = lights->transform().children()[a];
            ASSERT_EQ(head->children().size(), 3u);
            int lit = -1, litCount = 0;
            for (int k = 0; k < 3; ++k) {
                const auto* lamp = head->children()[static_cast<std::size_t>(k)]->gameObject().GetComponent<MeshRenderer>();
                // Red and green are summed so that one threshold catches a bright red, amber or
                // green lamp; an unlit one has to stay at 0.9 or below. The comma puts both the
                // index and the count under the if.
                if (lamp->currentMaterial().color.r + lamp->currentMaterial().color.g > 0.9f) lit = k, ++litCount;
            }
            ASSERT_EQ(litCount, 1);
            const SignalAspect aspect = lights->AspectOf(static_cast<int>(a), now);
            // The lamps hang in a fixed order under the head: child 0 is red, 1 amber and 2 green.
            EXPECT_EQ(lit, aspect == R ? 0 : aspect == A ? 1 : 2);
            sawGreen += aspect == G;
        }
    }
    EXPECT_GT(sawGreen, 0);
}

// The shipped city's phases: approaches moving together arrive from straight
// across, no red lasts more than half a minute, and the four-way junction
// runs the phases its data names (its two streets together).
TEST(TrafficLights, TheCityJunctionsRunFairPhases) {
    Engine engine(EngineConfig{.assetsDir = BUSLINE_ASSETS_DIR, .echoLog = false});
    RegisterGameTypes(engine.types());
    ASSERT_TRUE(engine.scenes().LoadSceneNow("Gameplay"));
    engine.Tick(1.0f / 60.0f);
    auto* lights = engine.world().FindObjectOfType<TrafficLights>();
    auto* roads = engine.world().FindObjectOfType<RoadNetwork>();
    ASSERT_TRUE(lights && lights->ready() && roads);
    const JunctionRules& rules = *lights->rules();
    const auto& approaches = rules.approaches();
    for (std::size_t a = 0; a < approaches.size(); ++a) {
        SCOPED_TRACE(testing::Message() << "approach " << a << " at node " << approaches[a].node);
        // For two phases of 24 + 3 + 2 s and 18 + 3 + 2 s the longest reds are 25 and 31 s, and 31
        // of 52 s is a share of 0.60, so both would pass these limits.
        EXPECT_LE(lights->RedSeconds(static_cast<int>(a)), 32.0);
        EXPECT_GE(lights->RedSeconds(static_cast<int>(a)), 20.0) << "and the others get their turn";
        EXPECT_LT(lights->RedShare(static_cast<int>(a)), 0.65);
    }
    for (int node : rules.signalledNodes()) {
        SCOPED_TRACE(testing::Message() << "node " << node);
        const std::vector<int> at = rules.ApproachesAt(node);
        std::vector<int> greens(at.size(), 0);
        // Samples every half second for 120 s. Approaches at red are skipped, and j starts after i
        // so that each pair of moving approaches is compared once.
        for (double t = 0.0; t < 120.0; t += 0.5) {
            for (std::size_t i = 0; i < at.size(); ++i) {
                if (lights->AspectOf(at[i], t) == R) continue;
                greens[i] += lights->AspectOf(at[i], t) == G;
                for (std::size_t j = i + 1; j < at.size(); ++j) {
                    if (lights->AspectOf(at[j], t) == R) continue;
                    EXPECT_LT(glm::dot(approaches[static_cast<std::size_t>(at[i])].travel, approaches[static_cast<std::size_t>(at[j])].travel), -0.8f)
                        << "only traffic from straight across moves together, at " << t;
                }
            }
        }
        // The counts are half-second samples, so more than 30 of them means more than 15 s of
        // green within the 120 s.
        for (int g : greens) EXPECT_GT(g, 2 * 15);
    }
    const RoadLayout& layout = *roads->layout();
    // Finds the map-wide index of the approach by which `road` arrives at `node`, or -1 when there
    // is none, which the assertions below catch before the index is used.
    auto approachOn = [&](const char* node, const char* road) {
        for (int a : rules.ApproachesAt(layout.NodeIndex(node)))
            if (approaches[static_cast<std::size_t>(a)].road == layout.RoadIndex(road)) return a;
        return -1;
    };
    const int mill = approachOn("A0_300W", "Mill Street"), harbour = approachOn("A0_300W", "Harbour Loop");
    const int avenue = approachOn("A0_300W", "South Avenue 1");
    ASSERT_GE(mill, 0);
    ASSERT_GE(harbour, 0);
    ASSERT_GE(avenue, 0);
    for (double t = 0.0; t < 120.0; t += 0.5) {
        EXPECT_EQ(lights->AspectOf(mill, t), lights->AspectOf(harbour, t)) << t;
        if (lights->AspectOf(mill, t) != R) {
            EXPECT_EQ(lights->AspectOf(avenue, t), R) << t;
        }
    }
    // This has to come before the rows below, which clear the log and provoke complaints of their
    // own.
    EXPECT_FALSE(engine.log().Contains("TrafficLights:")) << "the shipped data fits the map";

    // Phases that do not fit the junction are reported and the usual ones run.
    struct Bad {
        std::vector<JunctionSignals> junctions;
        const char* says;
    };
    const Bad bads[] = {
        {{{"A0_300W", {{{"South Avenue 1", "South Avenue 2"}}, {{"Central Avenue 1"}}}}}, "road \"Central Avenue 1\" does not arrive there"},
        {{{"A0_300W", {{{"South Avenue 1", "South Avenue 2"}}}}}, "never gets green"},
        {{{"A0_300W", {}}}, "no phases"},
        {{{"Nowhere", {{{"South Avenue 1"}}}}}, "\"Nowhere\" is no signalled junction"},
    };
    // Each row adds a second set of lights with bad junction data to the same world. It must log
    // the complaint and still become ready, running the phases it works out for itself.
    for (const Bad& bad : bads) {
        SCOPED_TRACE(bad.says);
        // Clearing first makes sure that the text found below was logged for this row and not for
        // an earlier one.
        engine.log().Clear();
        GameObject& object = engine.world().Create("Other lights");
        auto& other = object.AddComponent<TrafficLights>();
        // The data must be set before the tick, after which the component has to be ready. The
        // single timing of 20 + 3 + 2 s then serves both phases, which gives the 50 s expected
        // below.
        other.phases = {{20.0f, 3.0f, 2.0f}};
        other.junctions = bad.junctions;
        engine.Tick(1.0f / 60.0f);
        ASSERT_TRUE(other.ready());
        EXPECT_TRUE(engine.log().Contains(bad.says));
        // `mill` and `harbour` were looked up through the scene's own lights, so using them here
        // relies on both components numbering the approaches alike.
        EXPECT_DOUBLE_EQ(other.CycleSeconds(mill), 2 * 25.0) << "the usual two phases of 25 s";
        EXPECT_EQ(other.AspectOf(mill, 1.0), other.AspectOf(harbour, 1.0));
        // Removed at once so that these lights do not run on into the next row; `other` must not
        // be used after this.
        engine.world().DestroyImmediate(object);
    }
}

}  // namespace
}  // namespace busline::test
