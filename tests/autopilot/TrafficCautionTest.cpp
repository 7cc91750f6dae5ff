#include <gtest/gtest.h>

#include <cmath>

#include "../GameplaySceneTest.h"
#include "autopilot/TrafficCaution.h"
#include "core/GameObject.h"
#include "core/Transform.h"
#include "gameplay/TrafficSystem.h"
#include "roads/LaneGraph.h"

namespace busline::test {
namespace {

class CautionScene : public GameplaySceneTest {};

Vec3 LeftOf(const Vec3& d) { return {-d.z, 0.0f, d.x}; }

// A bus about to turn right into a street where a car stands in the
// oncoming lane, where the bus's long front swings out of the turn: it waits
// short of the turn for it, as for a queue that moves in its time, and drives
// on for a car a lane further off, or when it only bends gently past.
TEST_F(CautionScene, WaitsShortOfATightTurnForACarWhereItsFrontSwingsOut) {
    auto* traffic = world().FindObjectOfType<TrafficSystem>();
    ASSERT_TRUE(traffic && traffic->ready());
    int id = 0;
    while (!traffic->flow()->alive(id) || traffic->flow()->lanes().lanes()[static_cast<std::size_t>(traffic->flow()->car(id).lane)].connector()) ++id;
    const TrafficFlow::Pose pose = traffic->flow()->PoseOf(id);
    const Vec3 exit = -pose.heading();  // the way the bus leaves the turn
    const Vec3 approach = LeftOf(exit);  // turning right from it gives the exit
    struct Row {
        const char* what;
        float beside;  // metres from the bus's exit line to the car, on its left
        float turnDeg;
        bool holds;
    };
    const Row rows[] = {{"car in the oncoming lane", 4.0f, 90.0f, true},
                        {"car a lane further off", 7.5f, 90.0f, false},
                        {"a gentle bend past it", 4.0f, 20.0f, false}};
    GameObject& probe = world().Create("Probe bus");
    VehicleControls flatOut;
    flatOut.throttle = 1.0f;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // The turn's end, 8 m short of beside the car; the turn itself a 7 m arc.
        const Vec3 turnEnd = pose.centre() - LeftOf(exit) * row.beside - exit * 8.0f;
        const float turn = glm::radians(row.turnDeg);
        const Vec3 in = glm::normalize(std::cos(turn) * exit + std::sin(turn) * approach);
        std::vector<Vec3> route;
        const Vec3 turnStart = turnEnd - (in + exit) * 3.5f;
        for (float s = 40.0f; s > 0.0f; s -= 4.0f) route.push_back(turnStart - in * s);
        for (int k = 0; k <= 6; ++k) {
            const float u = static_cast<float>(k) / 6.0f;
            const Vec3 control = turnStart + in * 3.5f;
            route.push_back((1 - u) * (1 - u) * turnStart + 2 * (1 - u) * u * control + u * u * turnEnd);
        }
        for (float s = 4.0f; s <= 40.0f; s += 4.0f) route.push_back(turnEnd + exit * s);
        const Quat facing = glm::angleAxis(std::atan2(in.x, in.z), kUp);
        // Coming up to the turn at 30 km/h, its front 14 m short of it: it brakes.
        probe.transform().SetPositionAndRotation(turnStart - in * 20.0f, facing);
        TrafficCaution coming;
        coming.Find(world());
        VehicleControls c = coming.Apply(flatOut, probe.transform(), 30.0f, 0.0, route);
        EXPECT_EQ(c.throttle == 0.0f && c.brake > 0.0f, row.holds) << "coming up to the turn";
        // Standing with its front 2 m into the turn: it stays, as behind a queue that moves in its time.
        probe.transform().SetPositionAndRotation(turnStart - in * 4.0f, facing);
        TrafficCaution standing;
        standing.Find(world());
        c = standing.Apply(flatOut, probe.transform(), 0.0f, 0.0, route);
        EXPECT_EQ(c.throttle == 0.0f && c.brake == 1.0f, row.holds) << "standing at the turn";
        if (row.holds) {
            EXPECT_EQ(standing.waiting(), TrafficCaution::Wait::Car);
            EXPECT_TRUE(standing.queueing()) << "the car waits for its light: no need to go round it";
        }
    }
    world().DestroyImmediate(probe);
}

// Before swinging wide round a kerb the bus asks whether the outside of the
// turn, that much further out, is clear: a car there (or in the nearer room
// the turn always needs), or one coming down the other lane of the street,
// says no; one a lane further off, or on the bus's own way (a car to follow,
// not a matter of room), says yes.
TEST_F(CautionScene, TellsWhetherThereIsRoomToSwingWideOutOfATurn) {
    auto* traffic = world().FindObjectOfType<TrafficSystem>();
    ASSERT_TRUE(traffic && traffic->ready());
    int id = 0;
    while (!traffic->flow()->alive(id) || traffic->flow()->lanes().lanes()[static_cast<std::size_t>(traffic->flow()->car(id).lane)].connector()) ++id;
    const TrafficFlow::Pose pose = traffic->flow()->PoseOf(id);
    const Vec3 exit = -pose.heading();
    const Vec3 approach = LeftOf(exit);
    struct Row {
        const char* what;
        float beside;
        float beyond;    // metres on from the turn's end
        bool heldPlain;  // the plain turn waits for it
        bool clear;      // room to swing 1.5 m wider
    };
    const Row rows[] = {{"car in the oncoming lane", 4.0f, 8.0f, true, false},
                        {"car just beyond the plain swing", 5.5f, 8.0f, false, false},
                        {"car coming down the oncoming lane", 4.0f, 30.0f, false, false},
                        {"car a lane further off", 8.0f, 8.0f, false, true},
                        {"car on the way out of the turn", 0.0f, 8.0f, false, true}};
    GameObject& probe = world().Create("Probe bus");
    VehicleControls flatOut;
    flatOut.throttle = 1.0f;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const Vec3 turnEnd = pose.centre() - LeftOf(exit) * row.beside - exit * row.beyond;
        const Vec3 turnStart = turnEnd - (approach + exit) * 3.5f;
        std::vector<Vec3> route;
        for (float s = 40.0f; s > 0.0f; s -= 4.0f) route.push_back(turnStart - approach * s);
        for (int k = 0; k <= 6; ++k) {
            const float u = static_cast<float>(k) / 6.0f;
            route.push_back((1 - u) * (1 - u) * turnStart + 2 * (1 - u) * u * (turnStart + approach * 3.5f) + u * u * turnEnd);
        }
        for (float s = 4.0f; s <= 40.0f; s += 4.0f) route.push_back(turnEnd + exit * s);
        probe.transform().SetPositionAndRotation(turnStart - approach * 20.0f, glm::angleAxis(std::atan2(approach.x, approach.z), kUp));
        TrafficCaution caution;
        caution.Find(world());
        const VehicleControls c = caution.Apply(flatOut, probe.transform(), 30.0f, 0.0, route);
        if (row.beside > 0.0f) {
            EXPECT_EQ(c.throttle == 0.0f, row.heldPlain) << "the plain turn";
        }
        EXPECT_EQ(caution.SwingClear(probe.transform(), route, 1.5f), row.clear);
    }
    world().DestroyImmediate(probe);
}

// Before going round a block the bus looks down the lane beside for
// traffic: a car coming down it, or standing in it, is in the way; one
// driving on ahead of it, one a lane further off or one behind is not.
TEST_F(CautionScene, TellsWhetherTheLaneBesideIsClearToGoRound) {
    auto* traffic = world().FindObjectOfType<TrafficSystem>();
    ASSERT_TRUE(traffic && traffic->ready());
    int id = 0;
    while (!traffic->flow()->alive(id) || traffic->flow()->lanes().lanes()[static_cast<std::size_t>(traffic->flow()->car(id).lane)].connector()) ++id;
    const TrafficFlow::Pose pose = traffic->flow()->PoseOf(id);
    const Vec3 heading = pose.heading();
    const bool drivingOn = traffic->flow()->car(id).speed > 3.0f;
    struct Row {
        const char* what;
        float ahead;   // metres from the bus's middle to the car, along the bus's way
        float aside;   // metres from the bus's way to the car, on its left
        float facing;  // +1: the bus faces the way the car does
        bool clear;
    };
    const Row rows[] = {{"car coming down the lane", 60.0f, 0.0f, -1.0f, false},
                        {"car ahead the same way", 40.0f, 0.0f, 1.0f, drivingOn},
                        {"car a lane further off", 40.0f, 7.0f, -1.0f, true},
                        {"car behind the bus", -20.0f, 0.0f, -1.0f, true}};
    GameObject& probe = world().Create("Probe bus");
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const Vec3 way = heading * row.facing;
        const Vec3 middle = pose.centre() - way * row.ahead - LeftOf(way) * row.aside;
        std::vector<Vec3> route;
        for (float s = 0.0f; s <= 120.0f; s += 4.0f) route.push_back(middle + way * s);
        probe.transform().SetPositionAndRotation(middle, glm::angleAxis(std::atan2(way.x, way.z), kUp));
        TrafficCaution caution;
        caution.Find(world());
        EXPECT_EQ(caution.WayClear(probe.transform(), route, 100.0f), row.clear);
    }
    world().DestroyImmediate(probe);
}

}  // namespace
}  // namespace busline::test
