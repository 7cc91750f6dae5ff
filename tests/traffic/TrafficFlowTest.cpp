/*
 * Drives TrafficFlow step by step over small maps and the city and checks how its cars follow,
 * stop, give way and choose lanes. A test builds a TrafficMap, makes a flow from its layout, lanes
 * and rules, adds cars at a distance along a lane and calls Step with a signal query and a list of
 * obstacles. Where the route matters it is fixed with SetPlan between Add and the first Step; the
 * lane tests instead read the plan the flow drew. The map has to outlive the flow's use of it, and
 * the fixed seeds make the runs repeatable.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>

#include "core/Random.h"
#include "gameplay/SignalCycle.h"
#include "gameplay/TrafficFlow.h"
#include "TrafficMaps.h"

namespace busline::test {
namespace {

// The flow is stepped at 60 steps to the second, so loop bounds such as 60 * 90 read as 90 s and
// step counts divide by 60.
constexpr float kDt = 1.0f / 60.0f;

// A straight avenue long enough to settle into a steady gap.
const char* kLongAvenue = R"({
    "name": "Long avenue",
    "nodes": [{"id": "a", "position": [0, 0, 0]}, {"id": "b", "position": [0, 0, 2500]}],
    "roads": [{"id": "avenue", "from": "a", "to": "b", "lanes": 4}]
})";

// A signal query that gives the same aspect for whatever lane it is asked about. The aspect is
// captured by value, so the query can be used after this call has returned.
TrafficFlow::SignalQuery Always(SignalAspect aspect) {
    return [aspect](int) { return aspect; };
}

// The gap from a car's front to the rear of the one ahead, along their lane.
float Gap(const TrafficFlow& flow, int follower, int leader) {
    // `along` is where a car's front is, so the leader's rear is its length further back. A 4.4 m
    // leader at 160 m and a follower at 60 m are 95.6 m apart; a negative result would mean they
    // overlap.
    const auto& f = flow.car(follower);
    const auto& l = flow.car(leader);
    // Distances along two different lanes cannot be compared. The check is an EXPECT because an
    // ASSERT cannot be used in a function that returns a value.
    EXPECT_EQ(f.lane, l.lane);
    return l.along - l.spec.length - f.along;
}

// The follower starts 95.6 m behind at the full speed of the lane and has 90 s to close in and
// settle. The leader gets the same share as its starting speed and in its spec, so it holds v
// instead of speeding up.
TEST(TrafficFlow, KeepsATimeGapBehindASlowerCar) {
    const TrafficMap map(kLongAvenue);
    const int lane = map.Arriving("avenue", "b").back();
    struct Row {
        float leaderShare;  // of the avenue's speed
    };
    for (const Row row : {Row{0.3f}, Row{0.55f}, Row{0.8f}}) {
        SCOPED_TRACE(row.leaderShare);
        Random random(7);
        TrafficFlow flow(map.layout, map.lanes, map.rules, {}, random);
        const float v = flow.LaneSpeed(lane) * row.leaderShare;
        const int leader = flow.Add({4.4f, 1.8f, 1.6f, row.leaderShare}, lane, 160.0f, v);
        const int follower = flow.Add({4.4f, 1.8f, 1.6f, 1.0f}, lane, 60.0f, flow.LaneSpeed(lane));
        float closest = 1e9f;
        for (int i = 0; i < 60 * 90; ++i) {
            flow.Step(kDt, Always(SignalAspect::Green), {});
            // Taken at each step, because the tightest moment may come while closing in, long
            // before the final gap is measured.
            closest = std::min(closest, Gap(flow, follower, leader));
        }
        // The flow above was given {} for its settings, so a default-made TrafficSettings supplies
        // the numbers to expect.
        const TrafficSettings s;
        const float wanted = s.standstill + v * s.timeGap;
        EXPECT_NEAR(flow.car(follower).speed, v, 0.05f * v) << "it settles at the leader's speed";
        EXPECT_GT(Gap(flow, follower, leader), wanted) << "never closer than the time gap asks";
        EXPECT_LT(Gap(flow, follower, leader), 1.6f * wanted) << "nor hanging far back";
        EXPECT_GT(closest, 0.9f * wanted) << "closing in, it does not cut the gap";
    }
}

TEST(TrafficFlow, StopsAtRedAndAtAmberWhenItCan) {
    const TrafficMap map(kCrossroads);
    const int lane = map.Arriving("south", "c").back();
    const float line = map.lanes.lanes()[static_cast<std::size_t>(lane)].length();
    struct Row {
        SignalAspect aspect;
        float toLine;  // metres from the front to the stop line
        float kmh;
        bool goes;
    };
    const Row rows[] = {
        {SignalAspect::Red, 90.0f, 50.0f, false},  {SignalAspect::Red, 30.0f, 30.0f, false},
        {SignalAspect::Red, 3.0f, 0.0f, false},    {SignalAspect::Amber, 80.0f, 50.0f, false},
        {SignalAspect::Amber, 10.0f, 50.0f, true},  // too close to stop in comfort: it clears on amber
        {SignalAspect::Red, 6.0f, 50.0f, true},     // past stopping at all
        {SignalAspect::Green, 60.0f, 50.0f, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(row.aspect) << " " << row.toLine << " m at " << row.kmh);
        Random random(3);
        TrafficFlow flow(map.layout, map.lanes, map.rules, {}, random);
        const int car = flow.Add({}, lane, line - row.toLine, row.kmh / 3.6f);
        bool entered = false;
        for (int i = 0; i < 60 * 40; ++i) {
            flow.Step(kDt, Always(row.aspect), {});
            // Leaving the approach lane means that the front has crossed the line. The flag stays
            // set, since the car's lane goes on changing after that.
            entered = entered || flow.car(car).lane != lane;
            if (!row.goes) {
                EXPECT_LE(flow.car(car).along, line) << "over the line at step " << i;
            }
        }
        EXPECT_EQ(entered, row.goes);
        if (!row.goes) {
            EXPECT_LT(flow.car(car).speed, 0.05f);
            // The row that starts standing 3 m short can pass this only by rolling forward: a car
            // that stayed where it was would be at exactly line - 3.
            EXPECT_GT(flow.car(car).along, line - 3.0f) << "it waits at the line, not short of it";
            EXPECT_EQ(flow.car(car).hold, HoldReason::Signal);
        }
    }
}

// One car stands at the line of the road that must give way while another comes along the road
// with priority. The test notes the step at which the first enters its connector and the step at
// which the second has left its own, and compares the two.
TEST(TrafficFlow, GivesWayToTrafficWithTheRightOfWay) {
    struct Row {
        const char* json;
        const char* minorRoad;
        const char* majorRoad;
        const char* node;
        const char* minorTo;  // where the minor car turns
        const char* majorTo;
    };
    const Row rows[] = {
        {kTee, "side street", "avenue west", "t", "avenue east", "avenue east"},
        {kTee, "side street", "avenue east", "t", "avenue west", "avenue west"},  // turning left across the far side
        {kRoundabout, "in", "nw", "rw", "ws", "ws"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.minorRoad << " to " << row.minorTo << " gives way to " << row.majorRoad);
        const TrafficMap map(row.json);
        Random random(5);
        TrafficFlow flow(map.layout, map.lanes, map.rules, {}, random);
        const int minorLane = map.Arriving(row.minorRoad, row.node).back();
        const int majorLane = map.Arriving(row.majorRoad, row.node).back();
        const float minorEnd = map.lanes.lanes()[static_cast<std::size_t>(minorLane)].length();
        const float majorEnd = map.lanes.lanes()[static_cast<std::size_t>(majorLane)].length();
        // The minor car waits at its line; the major one comes along a few seconds off.
        const int minorTurn = map.ConnectorOnto(minorLane, row.minorTo);
        const int majorTurn = map.ConnectorOnto(majorLane, row.majorTo);
        ASSERT_GE(minorTurn, 0);
        ASSERT_GE(majorTurn, 0);
        // Without a conflict between the two turns the minor car would have no reason to wait, and
        // the rest of the row would prove nothing.
        ASSERT_TRUE(map.lanes.Conflict(minorTurn, majorTurn));
        const int minor = flow.Add({}, minorLane, minorEnd - 1.5f, 0.0f);
        // At 8 m/s the last 25 m take about 3 s. On a lane shorter than 30 m the car starts 5 m
        // along instead, which keeps the position from falling near or below zero.
        const int major = flow.Add({}, majorLane, std::max(5.0f, majorEnd - 25.0f), 8.0f);
        // A plan is the connector through the junction followed by the lane it leads to. Without
        // it the flow would pick the turn itself and the two paths might not meet.
        flow.SetPlan(minor, {minorTurn, map.lanes.Next(minorTurn).front()});
        flow.SetPlan(major, {majorTurn, map.lanes.Next(majorTurn).front()});
        int minorIn = -1, majorOut = -1;
        for (int i = 0; i < 60 * 30; ++i) {
            flow.Step(kDt, Always(SignalAspect::Green), {});
            if (minorIn < 0 && flow.car(minor).lane == minorTurn) minorIn = i;
            // The major car is out once it is neither on its approach lane nor on its connector,
            // which means that its front has reached the road beyond.
            if (majorOut < 0 && flow.car(major).lane != majorLane && flow.car(major).lane != majorTurn) majorOut = i;
            if (minorIn < 0 && i == 30) {
                EXPECT_EQ(flow.car(minor).hold, HoldReason::GiveWay);
            }
        }
        ASSERT_GE(majorOut, 0) << "the car with the right of way went through";
        ASSERT_GE(minorIn, 0) << "the one giving way went after it";
        // The minor car may start into the junction up to just under a second (60 steps) before
        // the major car's front is off its connector, but no sooner.
        EXPECT_GT(minorIn, majorOut - 60) << "not before the other was nearly clear of the junction";
    }
}

// A car waiting at its line on a green, and the player's bus somewhere about
// the junction: it waits while the bus is in the junction or coming into it
// (a player may turn any way), not for one waiting its own turn at the line
// or coming up behind it.
TEST(TrafficFlow, WaitsForTheBusInTheJunctionOnlyWhileItCanBeInTheWay) {
    const TrafficMap map(kCrossroads);
    const int carLane = map.Arriving("south", "c").back();
    const int busLane = map.Arriving("west", "c").back();
    const auto& bus = map.lanes.lanes()[static_cast<std::size_t>(busLane)];
    const Vec3 line = bus.points.back(), east{1.0f, 0.0f, 0.0f};
    const Vec3 carLine = map.lanes.lanes()[static_cast<std::size_t>(carLane)].points.back(), north{0.0f, 0.0f, 1.0f};
    auto busAt = [](const Vec3& front, const Vec3& heading, float speed) {
        RoadObstacle o;
        o.front = front;
        // The bus is 12 m long, so in the first row, with its front 12 m past the line, its rear
        // is right on the line and it fills the way in.
        o.rear = front - heading * 12.0f;
        o.velocity = heading * speed;
        return o;
    };
    struct Row {
        const char* where;
        RoadObstacle bus;
        bool waits;
    };
    const Row rows[] = {
        {"standing in the junction", busAt(line + east * 12.0f, east, 0.0f), true},
        {"coming into it at 10 m/s", busAt(line - east * 30.0f, east, 10.0f), true},
        {"standing at its own line", busAt(line - east * 1.5f, east, 0.0f), false},
        {"coming up behind the car", busAt(carLine - north * 20.0f, north, 8.0f), false},
        {"far off", busAt(line - east * 120.0f, east, 10.0f), false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.where);
        Random random(3);
        TrafficFlow flow(map.layout, map.lanes, map.rules, {}, random);
        const float end = map.lanes.lanes()[static_cast<std::size_t>(carLane)].length();
        const int car = flow.Add({}, carLane, end - 1.5f, 0.0f);
        const int straight = map.ConnectorOnto(carLane, "north");
        ASSERT_GE(straight, 0);
        flow.SetPlan(car, {straight, map.lanes.Next(straight).front()});
        // The same obstacle is passed at each step, so the bus stays where the row puts it and its
        // velocity only says where it is heading. Three seconds are enough to tell: with nothing
        // in the way, 1.5 m from a standstill takes about half of that.
        for (int i = 0; i < 60 * 3; ++i) flow.Step(kDt, Always(SignalAspect::Green), {row.bus});
        EXPECT_EQ(flow.car(car).lane == carLane, row.waits);
        if (row.waits) {
            EXPECT_EQ(flow.car(car).hold, HoldReason::Obstacle);
        }
    }
}

// Both ways green at once: a car turning left across the other way lets the
// oncoming car going straight on through first, unless that one is stopping
// for its own light or is turning left itself.
TEST(TrafficFlow, TurningLeftOnGreenGivesWayToOncomingTraffic) {
    const TrafficMap map(kCrossroads);
    const int turnerLane = map.Arriving("south", "c").front();  // the inside lane
    const int oncomingLane = map.Arriving("north", "c").front();
    const int left = map.ConnectorOnto(turnerLane, "west");
    ASSERT_GE(left, 0);
    int oncomingStraight = -1, oncomingLeft = -1;
    // Sorts the oncoming lane's connectors by the road they lead to. Traffic from the north drives
    // south, so straight on leads to "south" and a left turn to "east". The straight one is also
    // required to cross the turner's path.
    for (int c : map.lanes.Next(oncomingLane)) {
        const int out = map.lanes.Next(c).front();
        if (map.lanes.lanes()[static_cast<std::size_t>(out)].road == map.Road("south") && map.lanes.Conflict(left, c)) oncomingStraight = c;
        if (map.lanes.lanes()[static_cast<std::size_t>(out)].road == map.Road("east")) oncomingLeft = c;
    }
    ASSERT_GE(oncomingStraight, 0) << "the straight on crosses the left turn";
    ASSERT_GE(oncomingLeft, 0);
    const int northApproach = map.rules.ApproachOf(oncomingLane);
    struct Row {
        const char* what;
        int oncomingTurn;
        float oncomingToLine;
        SignalAspect oncomingAspect;
        bool waits;
    };
    const Row rows[] = {
        {"oncoming straight on, near", oncomingStraight, 30.0f, SignalAspect::Green, true},
        {"oncoming straight on, far off", oncomingStraight, 150.0f, SignalAspect::Green, false},
        {"oncoming stopping at its red", oncomingStraight, 30.0f, SignalAspect::Red, false},
        {"oncoming stopping at amber", oncomingStraight, 60.0f, SignalAspect::Amber, false},
        {"oncoming turning left too", oncomingLeft, 30.0f, SignalAspect::Green, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        Random random(9);
        TrafficFlow flow(map.layout, map.lanes, map.rules, {}, random);
        const float turnerEnd = map.lanes.lanes()[static_cast<std::size_t>(turnerLane)].length();
        const float oncomingEnd = map.lanes.lanes()[static_cast<std::size_t>(oncomingLane)].length();
        const int turner = flow.Add({}, turnerLane, turnerEnd - 1.5f, 0.0f);
        // At 12 m/s the oncoming car is 2.5 s from its line at 30 m but 12.5 s away at 150 m,
        // which leaves time to turn first. At amber from 60 m it can stop with about 1.2 m/s2.
        const int oncoming = flow.Add({}, oncomingLane, oncomingEnd - row.oncomingToLine, 12.0f);
        flow.SetPlan(turner, {left, map.lanes.Next(left).front()});
        flow.SetPlan(oncoming, {row.oncomingTurn, map.lanes.Next(row.oncomingTurn).front()});
        // Just the northern approach gets the row's aspect; the turner keeps its green, so
        // whatever holds it back is the oncoming car and not the light.
        auto signals = [&](int lane) { return map.rules.ApproachOf(lane) == northApproach ? row.oncomingAspect : SignalAspect::Green; };
        int turnerIn = -1, oncomingIn = -1;
        for (int i = 0; i < 60 * 20; ++i) {
            flow.Step(kDt, signals, {});
            if (turnerIn < 0 && flow.car(turner).lane == left) turnerIn = i;
            if (oncomingIn < 0 && flow.car(oncoming).lane == row.oncomingTurn) oncomingIn = i;
            if (i == 30 && row.waits) {
                EXPECT_EQ(flow.car(turner).lane, turnerLane);
                EXPECT_EQ(flow.car(turner).hold, HoldReason::GiveWay);
            }
        }
        ASSERT_GE(turnerIn, 0) << "the one turning went in the end";
        if (row.waits) {
            // Asserted in this branch alone, because in the rows with red or amber the oncoming
            // car stays at its line and oncomingIn is still -1.
            ASSERT_GE(oncomingIn, 0);
            EXPECT_GT(turnerIn, oncomingIn) << "after the oncoming car";
        } else {
            // 1.4 s is 84 steps, so a limit of 100 leaves room for about a quarter of a second of
            // hesitation.
            EXPECT_LT(turnerIn, 100) << "without waiting (1.5 m from a standstill takes 1.4 s)";
        }
    }
}

// Drivers keep to their lanes through a junction: straight on in the lane
// they came in, left from the inside lane into the inside lane, right from
// the kerb lane into the kerb lane.
TEST(TrafficFlow, DriversKeepToTheirLanesThroughAJunction) {
    const TrafficMap map(kCrossroads);
    Random random(11);
    TrafficFlow flow(map.layout, map.lanes, map.rules, {}, random);
    // Heading north (0, 0, 1), a point 1 m to the west (-1, 0, 0) gives +1, so left is positive
    // and right negative.
    auto side = [](const Vec3& p, const Vec3& along) { return -p.x * along.z + p.z * along.x; };  // metres to the left
    int turns[3] = {0, 0, 0};  // right, straight, left
    for (const char* road : {"south", "west"}) {
        for (int lane : map.Arriving(road, "c")) {
            const auto& in = map.lanes.lanes()[static_cast<std::size_t>(lane)];
            const Vec3 from = in.points.back(), t0 = glm::normalize(in.points.back() - in.points[in.points.size() - 2]);
            for (int k = 0; k < 40; ++k) {
                // No plan is set here: the flow draws one as it adds the car, and its first entry
                // is the connector chosen. Removing the car again frees the spot for the next
                // draw, and 40 draws a lane give each permitted turn a fair chance to show up.
                const int id = flow.Add({}, lane, in.length() - 20.0f);
                const int connector = flow.car(id).plan.front();
                flow.Remove(id);
                const auto& out = map.lanes.lanes()[static_cast<std::size_t>(map.lanes.Next(connector).front())];
                const Vec3 to = out.points.front(), t1 = glm::normalize(out.points[1] - out.points[0]);
                // The cross product of the directions in and out: about 0 for straight on, +1 for
                // a square left turn and -1 for a right one. North to east gives 0 * 0 - 1 * 1 =
                // -1. The 0.5 limit below puts the border at 30 degrees.
                const float turn = t0.x * t1.z - t0.z * t1.x;
                const float offset = side(to - from, t0);
                SCOPED_TRACE(testing::Message() << road << " lane " << lane << ", turn " << turn << ", offset " << offset);
                if (std::abs(turn) < 0.5f) {
                    ++turns[1];
                    EXPECT_LT(std::abs(offset), 1.0f) << "straight on in its lane";
                    continue;
                }
                ++turns[turn > 0.0f ? 2 : 0];
                // No other lane of its road on the turn's side, at either end.
                for (int other : map.Arriving(road, "c")) {
                    // How far the other lane's end lies to the left of this one. A left turn
                    // allows no lane more than 0.5 m to the left and a right turn none to the
                    // right; the lane itself comes out at 0 and passes.
                    const float s = side(map.lanes.lanes()[static_cast<std::size_t>(other)].points.back() - from, t0);
                    EXPECT_FALSE(turn > 0.0f ? s > 0.5f : s < -0.5f) << "turning from the wrong lane";
                }
            }
        }
    }
    EXPECT_GT(turns[0], 0);
    EXPECT_GT(turns[1], 0);
    EXPECT_GT(turns[2], 0);
}

// On a roundabout drivers keep their lane round the ring and may leave it
// from either lane, into the exit's kerb lane; they come onto it in the lane
// as far from the kerb as the one they came in.
TEST(TrafficFlow, DriversGoRoundTheRingInTheirLaneAndLeaveItFromEither) {
    const TrafficMap map(kRoundabout);
    Random random(13);
    TrafficFlow flow(map.layout, map.lanes, map.rules, {}, random);
    const Vec3 centre{0.0f, 0.0f, 0.0f};
    // Height is dropped so that only the distance from the ring's centre in plan counts.
    auto radius = [&](const Vec3& p) { return glm::distance(Vec3(p.x, 0.0f, p.z), centre); };
    // Adds and removes 40 cars near the end of a lane and returns the first connector of each
    // one's plan, repeats included.
    auto firstTurns = [&](int lane) {
        std::vector<int> seen;
        const auto& in = map.lanes.lanes()[static_cast<std::size_t>(lane)];
        for (int k = 0; k < 40; ++k) {
            const int id = flow.Add({}, lane, in.length() - 2.0f);
            seen.push_back(flow.car(id).plan.front());
            flow.Remove(id);
        }
        return seen;
    };
    // The ring arriving at "re", where "out" leaves it.
    const std::vector<int> ring = map.Arriving("se", "re");
    ASSERT_EQ(ring.size(), 2u);
    for (int lane : ring) {
        const float r = radius(map.lanes.lanes()[static_cast<std::size_t>(lane)].points.back());
        SCOPED_TRACE(testing::Message() << "ring lane at radius " << r);
        int round = 0, off = 0;
        for (int c : firstTurns(lane)) {
            const auto& next = map.lanes.lanes()[static_cast<std::size_t>(map.lanes.Next(c).front())];
            if (next.road == map.Road("en")) {
                ++round;
                // Keeping its lane means starting on the next piece of the ring at the same
                // distance from the centre as this lane ended.
                EXPECT_NEAR(radius(next.points.front()), r, 1.0f) << "round the ring in its own lane";
            } else {
                ++off;
                ASSERT_EQ(next.road, map.Road("out"));
                // Into the exit's kerb lane: none of its lanes starts to the right of it.
                const Vec3 way = glm::normalize(next.points[1] - next.points[0]);
                // Looks at the other ways off this lane that lead to the same exit road. The sum
                // below is the same left-positive measure as in the test above, so a lane to the
                // right of the chosen one would come out below -0.5.
                for (int other : map.lanes.Next(lane)) {
                    const auto& o = map.lanes.lanes()[static_cast<std::size_t>(map.lanes.Next(other).front())];
                    const Vec3 d = o.points.front() - next.points.front();
                    if (o.road == next.road) {
                        EXPECT_GT(-d.x * way.z + d.z * way.x, -0.5f) << "off the ring into a lane that is not the kerb's";
                    }
                }
            }
        }
        EXPECT_GT(round, 0);
        EXPECT_GT(off, 0) << "no lane of the ring keeps a driver on it for good";
    }
    // Onto the ring at "rw": the kerb lane onto the outer ring lane.
    const std::vector<int> entry = map.Arriving("in", "rw");
    ASSERT_FALSE(entry.empty());
    float outer = 0.0f;
    // The ring's outer lane is the one that ends furthest from the centre, so its radius is the
    // largest among the lanes arriving here.
    for (int lane : map.Arriving("nw", "rw")) outer = std::max(outer, radius(map.lanes.lanes()[static_cast<std::size_t>(lane)].points.back()));
    for (int c : firstTurns(entry.back())) {
        const auto& next = map.lanes.lanes()[static_cast<std::size_t>(map.lanes.Next(c).front())];
        EXPECT_NEAR(radius(next.points.front()), outer, 1.0f) << "the kerb lane onto the outer ring lane";
    }
}

// The shipped city at the high density, lights cycling, for ten minutes of
// game time: no two cars ever overlap, and the traffic keeps moving.
TEST(TrafficFlow, TenMinutesInTheCityWithoutTwoCarsTouching) {
    std::ifstream in(std::string(BUSLINE_ASSETS_DIR) + "/maps/City.json");
    std::stringstream text;
    text << in.rdbuf();
    const TrafficMap map(text.str().c_str());
    Random random(1);
    TrafficFlow flow(map.layout, map.lanes, map.rules, {}, random);
    // The city's lights as the scene runs them: opposite approaches together, the main road first.
    const std::vector<SignalPhase> phases{{24.0f, 3.0f, 2.0f}, {18.0f, 3.0f, 2.0f}};
    std::vector<SignalCycle> cycles;
    // Two lookups from the map-wide approach index: which cycle runs its junction, and which place
    // it has in that cycle. Both are needed because a SignalCycle counts its approaches from 0.
    std::vector<int> cycleOf(map.rules.approaches().size()), turnOf(map.rules.approaches().size());
    for (int node : map.rules.signalledNodes()) {
        const auto approaches = map.rules.ApproachesAt(node);
        std::vector<Vec3> travel;
        std::vector<int> lanes;
        for (std::size_t i = 0; i < approaches.size(); ++i) {
            // The cycle is added at the end of this pass, so the current size is already the index
            // it will have.
            cycleOf[static_cast<std::size_t>(approaches[i])] = static_cast<int>(cycles.size());
            turnOf[static_cast<std::size_t>(approaches[i])] = static_cast<int>(i);
            travel.push_back(map.rules.approaches()[static_cast<std::size_t>(approaches[i])].travel);
            lanes.push_back(static_cast<int>(map.rules.approaches()[static_cast<std::size_t>(approaches[i])].lanes.size()));
        }
        // Each junction runs 7 s later than the one before it, so the junctions do not all change
        // together.
        cycles.emplace_back(OpposingGroups(travel, lanes), phases, -7.0f * static_cast<float>(cycles.size()));
    }
    double now = 0.0;
    // Reads `now` by reference, so the loop below must set it before each Step. A lane that ends
    // at no signalled approach counts as green and is left to the other rules.
    auto signals = [&](int lane) {
        const int a = map.rules.ApproachOf(lane);
        if (a < 0) return SignalAspect::Green;
        return cycles[static_cast<std::size_t>(cycleOf[static_cast<std::size_t>(a)])].Aspect(turnOf[static_cast<std::size_t>(a)], now);
    };
    const TrafficCarSpec kinds[] = {{4.4f, 1.8f, 1.6f, 1.0f}, {5.4f, 2.0f, 1.3f, 0.95f}, {11.5f, 2.5f, 1.0f, 0.9f}};
    std::vector<int> roadLanes;
    for (std::size_t l = 0; l < map.lanes.lanes().size(); ++l)
        if (!map.lanes.lanes()[l].connector()) roadLanes.push_back(static_cast<int>(l));
    // Places 40 cars of the three kinds in turn at random free spots. Taken spots use up a try,
    // and the limit of 5000 keeps a crowded map from looping for ever; the assertion after it
    // catches a short count.
    for (int tries = 0; flow.count() < 40 && tries < 5000; ++tries) {
        const int lane = roadLanes[static_cast<std::size_t>(random.Range(0, static_cast<int>(roadLanes.size())))];
        const TrafficCarSpec& spec = kinds[tries % 3];
        const float len = map.lanes.lanes()[static_cast<std::size_t>(lane)].length();
        // Keeps the car's rear 12 m from the start of the lane and its front 12 m from the end. On
        // a lane too short for that the upper bound is raised to the lower one, such as 16.4 for a
        // 4.4 m car, so the range is never the wrong way round.
        const float along = random.Range(spec.length + 12.0f, std::max(spec.length + 12.0f, len - 12.0f));
        if (flow.IsFree(lane, along, spec.length, 15.0f)) flow.Add(spec, lane, along, 5.0f);
    }
    ASSERT_EQ(flow.count(), 40u);
    std::vector<float> travelled(flow.slots(), 0.0f);
    int overlaps = 0;
    for (int step = 0; step < 60 * 600; ++step) {
        // Worked out from the step number instead of being summed, so rounding does not build up
        // over the 36000 steps.
        now = step * static_cast<double>(kDt);
        flow.Step(kDt, signals, {});
        for (int a = 0; a < static_cast<int>(flow.slots()); ++a) {
            // Distance is summed from speed because `along` starts again on each new lane. The
            // 2000 m asked for at the end is an average of 3.3 m/s over the ten minutes.
            travelled[static_cast<std::size_t>(a)] += flow.car(a).speed * kDt;
            // Starting at a + 1 tests each pair once. The count goes up for each overlap found,
            // but just the first five are reported one by one, so a bad run does not flood the
            // output.
            for (int b = a + 1; b < static_cast<int>(flow.slots()); ++b)
                if (CarsOverlap(flow, a, b) && overlaps++ < 5) ADD_FAILURE() << "cars " << a << " and " << b << " overlap at step " << step;
        }
    }
    EXPECT_EQ(overlaps, 0);
    // Everyone got somewhere: no junction locked up for good.
    for (std::size_t a = 0; a < travelled.size(); ++a) EXPECT_GT(travelled[a], 2000.0f) << "car " << a;
}

}  // namespace
}  // namespace busline::test
