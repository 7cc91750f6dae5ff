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

}  // namespace
}  // namespace busline::test
