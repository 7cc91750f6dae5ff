#include <gtest/gtest.h>

#include <memory>

#include "../GameplaySceneTest.h"
#include "autopilot/TrafficCaution.h"
#include "bodies/Colliders.h"
#include "bodies/Rigidbody.h"
#include "core/Engine.h"
#include "core/GameObject.h"
#include "core/World.h"
#include "gameplay/GameplayController.h"
#include "gameplay/InfoDisplay.h"
#include "gameplay/RedLightWatch.h"
#include "gameplay/StopHandler.h"
#include "gameplay/TrafficLights.h"
#include "gameplay/TrafficSystem.h"
#include "frame/Progress.h"
#include "roads/JunctionRules.h"
#include "render/QualitySettings.h"
#include "roads/RoadNetwork.h"
#include "sky/Sky.h"
#include "vehicle/CarController.h"

namespace busline::test {
namespace {

// The shipped city with its lights and traffic.
class TrafficScene : public GameplaySceneTest {};

// (First, while the cars are still far off.) The autopilot's foot: off the throttle and braking for a red ahead or a
// car ahead, its pedals untouched on a green with the way clear.
TEST_F(TrafficScene, TheAutopilotHoldsBackForRedLightsAndCars) {
    auto* lights = world().FindObjectOfType<TrafficLights>();
    auto* traffic = world().FindObjectOfType<TrafficSystem>();
    ASSERT_TRUE(lights && lights->ready() && traffic && traffic->ready());
    const SignalApproach& approach = lights->rules()->approaches().front();
    double red = -1.0, green = -1.0;
    for (double t = 0.0; t < 200.0 && (red < 0.0 || green < 0.0); t += 0.5) {
        if (red < 0.0 && lights->AspectOf(0, t) == SignalAspect::Red) red = t;
        if (green < 0.0 && lights->AspectOf(0, t) == SignalAspect::Green) green = t;
    }
    ASSERT_GE(red, 0.0);
    ASSERT_GE(green, 0.0);
    GameObject& probe = world().Create("Probe bus");
    // On the approach's kerb lane, where it meets the line.
    const Vec3 lineMiddle = lights->rules()->approaches().front().lanes.empty()
                                ? approach.stopRight
                                : world().FindObjectOfType<RoadNetwork>()->lanes()->lanes()[static_cast<std::size_t>(approach.lanes.back())].points.back();
    const Quat facing = glm::angleAxis(std::atan2(approach.travel.x, approach.travel.z), kUp);
    VehicleControls flatOut;
    flatOut.throttle = 1.0f;
    struct Row {
        float toLine;  // metres from the bus's front to the line
        float kmh;
        bool redLight;
        bool holdsBack;
    };
    const Row rows[] = {{30.0f, 40.0f, true, true}, {8.0f, 20.0f, true, true}, {1.0f, 0.0f, true, true},
                        {30.0f, 40.0f, false, false}, {80.0f, 40.0f, true, false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.toLine << " m at " << row.kmh << (row.redLight ? " on red" : " on green"));
        probe.transform().SetPositionAndRotation(lineMiddle - approach.travel * (row.toLine + 6.0f), facing);
        TrafficCaution caution;
        caution.Find(world());
        const VehicleControls c = caution.Apply(flatOut, probe.transform(), row.kmh, row.redLight ? red : green);
        EXPECT_EQ(c.throttle == 0.0f, row.holdsBack);
        if (row.kmh == 0.0f && row.holdsBack) {
            EXPECT_EQ(caution.waiting(), TrafficCaution::Wait::RedLight);
            EXPECT_EQ(caution.redLightWaits(), 1);
        }
    }
    // Behind a car: close up it stops, well back it drives on.
    int id = 0;
    while (!traffic->flow()->alive(id) || traffic->flow()->lanes().lanes()[static_cast<std::size_t>(traffic->flow()->car(id).lane)].connector()) ++id;
    const TrafficFlow::Pose pose = traffic->flow()->PoseOf(id);
    const Quat along = glm::angleAxis(std::atan2(pose.heading().x, pose.heading().z), kUp);
    struct Behind {
        float metres, kmh;
        bool holds;
    };
    for (const Behind& row : {Behind{6.0f, 60.0f, true}, Behind{40.0f, 30.0f, false}}) {
        probe.transform().SetPositionAndRotation(pose.rear - pose.heading() * (row.metres + 6.0f), along);
        TrafficCaution caution;
        caution.Find(world());
        const VehicleControls c = caution.Apply(flatOut, probe.transform(), row.kmh, green);
        EXPECT_EQ(c.throttle == 0.0f && c.brake > 0.0f, row.holds) << row.metres << " m behind at " << row.kmh;
    }
    // In the next lane, coming up past it: the way is clear straight on, and
    // not when its route pulls in behind the car.
    const Vec3 side{pose.heading().z, 0.0f, -pose.heading().x};
    const Vec3 start = pose.rear - pose.heading() * 25.0f + side * 3.5f;
    probe.transform().SetPositionAndRotation(start, along);
    struct Way {
        const char* what;
        std::vector<Vec3> route;
        bool holds;
    };
    const Way ways[] = {
        {"straight on", {start, start + pose.heading() * 90.0f}, false},
        {"pulling in behind it", {start, start + pose.heading() * 10.0f, pose.rear - pose.heading() * 3.0f, pose.front + pose.heading() * 40.0f}, true},
    };
    for (const Way& way : ways) {
        TrafficCaution caution;
        caution.Find(world());
        const VehicleControls c = caution.Apply(flatOut, probe.transform(), 50.0f, green, way.route);
        EXPECT_EQ(c.throttle == 0.0f && c.brake > 0.0f, way.holds) << way.what;
    }
    world().DestroyImmediate(probe);
}

TEST_F(TrafficScene, CarsFillTheStreetsAwayFromTheBusWithBodiesTheBusCanHit) {
    auto* traffic = world().FindObjectOfType<TrafficSystem>();
    ASSERT_TRUE(traffic && traffic->ready());
    const TrafficFlow& flow = *traffic->flow();
    EXPECT_GT(traffic->target(), 0);
    EXPECT_EQ(static_cast<int>(flow.count()), traffic->target());
    const auto* hub = world().FindObjectOfType<GameplayController>();
    ASSERT_TRUE(hub && hub->currentVehicle);
    const Vec3 bus = hub->currentVehicle->transform().position();
    for (int id = 0; id < static_cast<int>(flow.slots()); ++id) {
        if (!flow.alive(id)) continue;
        GameObject* car = traffic->ObjectOf(id);
        ASSERT_TRUE(car);
        EXPECT_GE(glm::distance(car->transform().position(), bus), traffic->spawnClearance) << car->name();
        auto* body = car->GetComponent<Rigidbody>();
        ASSERT_TRUE(body && car->GetComponent<BoxCollider>());
        EXPECT_TRUE(body->isKinematic());
        EXPECT_EQ(body->physicsId(), BodyId::Invalid) << "far from the bus, out of the physics world";
    }
    // A minute on: they drove, none came to rest in a stop or a bay.
    std::vector<Vec3> start;
    for (int id = 0; id < static_cast<int>(flow.slots()); ++id) start.push_back(flow.alive(id) ? flow.PoseOf(id).front : Vec3(0.0f));
    for (int i = 0; i < 60 * 60; ++i) {
        engine_->Tick(kFrame);
        for (int id = 0; id < static_cast<int>(flow.slots()); ++id) {
            if (!flow.alive(id) || flow.car(id).speed > 0.05f) continue;
            const auto& car = flow.car(id);
            EXPECT_FALSE(flow.InKeptClear(car.lane, car.along - car.spec.length, car.along)) << "car " << id << " at step " << i;
        }
    }
    int moved = 0;
    for (int id = 0; id < static_cast<int>(std::min(start.size(), flow.slots())); ++id)
        moved += flow.alive(id) && glm::distance(flow.PoseOf(id).front, start[static_cast<std::size_t>(id)]) > 100.0f;
    EXPECT_GT(moved, static_cast<int>(flow.count()) / 2);
    // Each stands where the flow has it and faces its way, whichever way that is.
    const Transform& city = world().FindObjectOfType<RoadNetwork>()->transform();
    for (int id = 0; id < static_cast<int>(flow.slots()); ++id) {
        if (!flow.alive(id)) continue;
        const TrafficFlow::Pose& pose = flow.PoseOf(id);
        const Transform& shown = traffic->ObjectOf(id)->transform();
        EXPECT_LT(glm::distance(shown.position(), city.TransformPoint(pose.centre())), 1e-3f) << "car " << id;
        EXPECT_GT(glm::dot(shown.forward(), city.rotation() * pose.heading()), 0.99999f) << "car " << id;
        EXPECT_LT(std::abs(shown.forward().y), 1e-5f) << "car " << id;
    }
    // The bus pulls up in the next lane beside one: it has a body there, and none once the bus is gone.
    int id = 0;
    while (!flow.alive(id) || flow.lanes().lanes()[static_cast<std::size_t>(flow.car(id).lane)].connector()) ++id;
    GameObject* car = traffic->ObjectOf(id);
    auto* body = hub->currentCar()->gameObject().GetComponent<Rigidbody>();
    const TrafficFlow::Pose pose = flow.PoseOf(id);
    const Vec3 beside = pose.centre() + Vec3(pose.heading().z, 0.0f, -pose.heading().x) * 3.5f + Vec3(0.0f, 0.3f, 0.0f);
    body->SetPose(beside, glm::angleAxis(std::atan2(pose.heading().x, pose.heading().z), kUp));
    engine_->Tick(kFrame);
    EXPECT_NE(car->GetComponent<Rigidbody>()->physicsId(), BodyId::Invalid) << "beside the bus, in the physics world";
    EXPECT_TRUE(car->GetComponent<BoxCollider>()->isActiveAndEnabled());
    body->SetPose(beside + Vec3(0.0f, 0.0f, 2.0f * traffic->spawnClearance), body->transform().rotation());
    engine_->Tick(kFrame);
    if (flow.alive(id) && glm::distance(car->transform().position(), hub->currentVehicle->transform().position()) > traffic->bodyDistance) {
        EXPECT_EQ(car->GetComponent<Rigidbody>()->physicsId(), BodyId::Invalid);
    }
}

// Driving the bus over a stop line: on red it costs the trip's XP, on green
// nothing, and being put down past a line (a reset) never counts.
TEST_F(TrafficScene, RunningARedLightCostsXp) {
    auto* lights = world().FindObjectOfType<TrafficLights>();
    auto* watch = world().FindObjectOfType<RedLightWatch>();
    auto* hub = world().FindObjectOfType<GameplayController>();
    auto* info = world().FindObjectOfType<InfoDisplay>();
    ASSERT_TRUE(lights && watch && hub && info && hub->currentCar());
    auto* body = hub->currentCar()->gameObject().GetComponent<Rigidbody>();
    ASSERT_TRUE(body);
    const auto& approaches = lights->rules()->approaches();
    // Drives the bus's front from 4 m short of approach a's line to 4 m past it in 0.5 m steps.
    auto driveOver = [&](std::size_t a, float step) {
        const SignalApproach& approach = approaches[a];
        const Vec3 line = 0.75f * approach.stopRight + 0.25f * approach.stopLeft;
        const Quat facing = glm::angleAxis(std::atan2(approach.travel.x, approach.travel.z), kUp);
        for (float d = -4.0f; d <= 4.0f; d += step) {
            body->SetPose(line + approach.travel * (d - watch->busHalfLength) + Vec3(0.0f, 0.3f, 0.0f), facing);
            engine_->Tick(kFrame);
        }
    };
    auto aspectFor = [&](SignalAspect wanted) {
        // An approach showing `wanted` now and for the next second.
        const double now = engine_->clock().fixedTime();
        for (std::size_t a = 0; a < approaches.size(); ++a)
            if (lights->AspectOf(static_cast<int>(a), now) == wanted && lights->AspectOf(static_cast<int>(a), now + 1.0) == wanted) return a;
        return approaches.size();
    };
    struct Row {
        SignalAspect aspect;
        float step;
        int cost;
    };
    for (const Row& row : {Row{SignalAspect::Red, 0.5f, watch->RedLightXp}, Row{SignalAspect::Green, 0.5f, 0},
                           Row{SignalAspect::Red, 8.0f, 0}}) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(row.aspect) << " in steps of " << row.step << " m");
        std::size_t a = aspectFor(row.aspect);
        for (int i = 0; i < 60 * 60 && a == approaches.size(); ++i) {
            engine_->Tick(kFrame);
            a = aspectFor(row.aspect);
        }
        ASSERT_LT(a, approaches.size());
        const int xp = info->XpValue, run = watch->redLightsRun();
        driveOver(a, row.step);
        EXPECT_EQ(info->XpValue, xp - row.cost);
        EXPECT_EQ(watch->redLightsRun(), run + (row.cost ? 1 : 0));
    }
}

// The shipped traffic reads like a city's day: a quiet night, the morning and
// evening rush the busiest, fewer on the Low quality; vans deliver in the
// morning, taxis are out at night, buses run all day, more at the rush hours.
TEST_F(TrafficScene, TheCityIsQuietAtNightAndBusiestAtTheRushHours) {
    auto* traffic = world().FindObjectOfType<TrafficSystem>();
    auto* sky = world().FindObjectOfType<Sky>();
    ASSERT_TRUE(traffic && traffic->ready() && sky);
    QualitySettings& quality = QualitySettings::Of(*engine_);
    const float hourWas = sky->timeOfDay;
    const int qualityWas = quality.GetQualityLevel(), levelWas = Progress::SelectedLevel();
    quality.SetQualityLevel(2, false);
    auto countAt = [&](float hour, int level) {
        sky->timeOfDay = hour;
        Progress::SetSelectedLevel(level);
        return traffic->TargetCount();
    };
    for (int level = 0; level < static_cast<int>(traffic->carsByLevel.size()); ++level) {
        SCOPED_TRACE(testing::Message() << "level " << level + 1);
        const int night = countAt(3.0f, level), morning = countAt(8.5f, level), noon = countAt(13.0f, level);
        const int evening = countAt(17.5f, level), late = countAt(22.0f, level);
        EXPECT_LE(night * 4, morning) << "a quarter of the rush or less at 3 o'clock";
        EXPECT_LT(noon, morning);
        EXPECT_LT(noon, evening);
        EXPECT_LT(late, noon);
        EXPECT_LE(std::max(morning, evening), 40) << "no more than the traffic is measured for";
        EXPECT_GE(std::max(morning, evening), 20);
    }
    EXPECT_LT(countAt(17.5f, 0), countAt(17.5f, 5)) << "the first level is quieter than the centre's";
    quality.SetQualityLevel(0, false);
    EXPECT_LT(countAt(17.5f, 5), 20) << "Low keeps fewer";
    quality.SetQualityLevel(qualityWas, false);
    sky->timeOfDay = hourWas;
    Progress::SetSelectedLevel(levelWas);
    // The mix: each kind's share of all at an hour.
    auto shareOf = [&](const std::string& name, float hour) {
        float all = 0.0f, kind = 0.0f;
        for (const TrafficKind& k : traffic->kinds) {
            all += k.ShareAt(hour);
            if (k.name == name) kind += k.ShareAt(hour);
        }
        return kind / all;
    };
    EXPECT_GT(shareOf("Van", 9.0f), 1.5f * shareOf("Van", 22.0f));
    EXPECT_GT(shareOf("Taxi", 1.0f), 1.5f * shareOf("Taxi", 9.0f));
    EXPECT_GT(shareOf("Bus", 8.0f), shareOf("Bus", 13.0f));
    EXPECT_GT(shareOf("Bus", 2.0f), 0.0f) << "night buses";
    for (const char* kind : {"Car", "Taxi", "Van", "Bus"}) {
        for (float hour : {3.0f, 8.0f, 14.5f, 17.8f, 20.0f}) EXPECT_GT(shareOf(kind, hour), 0.05f) << kind << " at " << hour;
    }
}

// Resting runs the clock through the day in seconds, the number of cars
// wanted rising and falling with it: the log says the number it settles on,
// once, not every one it passes; a level's own change is said once too.
TEST_F(TrafficScene, TheNumberOfCarsWantedIsLoggedOnceItSettles) {
    auto* traffic = world().FindObjectOfType<TrafficSystem>();
    auto* sky = world().FindObjectOfType<Sky>();
    ASSERT_TRUE(traffic && traffic->ready() && sky);
    const float hourWas = sky->timeOfDay;
    const int levelWas = Progress::SelectedLevel();
    auto said = [&] {
        int lines = 0;
        for (const auto& line : engine_->log().lines()) lines += line.text.find("vehicles wanted") != std::string::npos;
        return lines;
    };
    auto run = [&](int frames) {
        for (int i = 0; i < frames; ++i) engine_->Tick(kFrame);
    };
    Progress::SetSelectedLevel(5);
    sky->timeOfDay = 12.0f;
    run(90);
    const int before = said(), atNoon = traffic->target();
    int targets = 0, last = atNoon;
    // Round the clock and on to the evening rush, a step every 0.08 s as a rest goes.
    for (int step = 1; step <= 295; ++step) {
        sky->timeOfDay = std::fmod(12.0f + 0.1f * static_cast<float>(step), 24.0f);
        run(5);
        if (traffic->target() != last) ++targets, last = traffic->target();
    }
    EXPECT_GT(targets, 10) << "the sweep moves the number wanted";
    // The day has stretches where the number holds a while: those are said.
    const int duringSweep = said() - before;
    EXPECT_LT(duringSweep * 4, targets) << "not every number it passes";
    run(90);
    ASSERT_NE(traffic->target(), atNoon);
    const int settled = said();
    ASSERT_LE(settled, before + duringSweep + 1) << "the settled number, once";
    EXPECT_GE(engine_->log().Find("traffic: " + std::to_string(traffic->target()) + " vehicles wanted"), 0);
    const int wanted = traffic->target();
    Progress::SetSelectedLevel(0);
    run(90);
    EXPECT_NE(traffic->target(), wanted);
    EXPECT_EQ(said(), settled + 1) << "a level's change, once";
    run(600);
    EXPECT_EQ(said(), settled + 1) << "and nothing more while it holds";
    sky->timeOfDay = hourWas;
    Progress::SetSelectedLevel(levelWas);
}

// A car stood behind the bus parked in its lane: after a minute it is taken
// off (out of the camera's view), not left there for good.
TEST_F(TrafficScene, ACarStuckForAMinuteIsTakenOff) {
    auto* traffic = world().FindObjectOfType<TrafficSystem>();
    auto* hub = world().FindObjectOfType<GameplayController>();
    ASSERT_TRUE(traffic && traffic->ready() && hub && hub->currentCar() && hub->MainCam);
    const TrafficFlow& flow = *traffic->flow();
    const Vec3 camera = hub->MainCam->transform().position();
    // The car farthest from the camera with room ahead of it on its lane.
    int id = -1;
    float farthest = 0.0f;
    for (int i = 0; i < static_cast<int>(flow.slots()); ++i) {
        if (!flow.alive(i)) continue;
        const auto& lane = flow.lanes().lanes()[static_cast<std::size_t>(flow.car(i).lane)];
        if (lane.connector() || lane.length() - flow.car(i).along < 40.0f) continue;
        const float d = glm::distance(traffic->ObjectOf(i)->transform().position(), camera);
        if (d > farthest) farthest = d, id = i;
    }
    ASSERT_GE(id, 0);
    ASSERT_GT(farthest, traffic->viewDistance);
    const int lane = flow.car(id).lane;
    GameObject* car = traffic->ObjectOf(id);
    auto* body = hub->currentCar()->gameObject().GetComponent<Rigidbody>();
    const Transform& city = world().FindObjectOfType<RoadNetwork>()->transform();
    auto park = [&](float along) {
        const Vec3 at = city.TransformPoint(flow.lanes().PointAt(lane, along)) + Vec3(0.0f, 0.3f, 0.0f);
        const Vec3 dir = city.rotation() * flow.lanes().DirectionAt(lane, along);
        body->SetPose(at, glm::angleAxis(std::atan2(dir.x, dir.z), kUp));
        body->setVelocity(Vec3(0.0f));
    };
    const float busAt = flow.car(id).along + 30.0f;
    const int removed = traffic->stuckRemoved();
    int steps = 0;
    for (; steps < 60 * 90 && traffic->ObjectOf(id) == car; ++steps) {
        if (steps % 30 == 0) park(busAt);
        engine_->Tick(kFrame);
        if (traffic->ObjectOf(id) == car && steps < 60 * 50) {
            EXPECT_EQ(flow.car(id).lane, lane) << "it waits behind the bus";
        }
    }
    EXPECT_NE(traffic->ObjectOf(id), car) << "taken off";
    EXPECT_GT(steps, 60 * 60) << "after standing a minute, not before";
    EXPECT_GE(traffic->stuckRemoved(), removed + 1);
    EXPECT_TRUE(engine_->log().Contains("taken off"));
    // Others come in its place, out of sight.
    for (int i = 0; i < 60 * 5; ++i) engine_->Tick(kFrame);
    EXPECT_EQ(static_cast<int>(flow.count()), traffic->target());
}

// A car and the bus can each wait for the other in a junction, with the camera
// on the car: after `gridlockSeconds` it goes even in view, so neither waits for good.
TEST_F(TrafficScene, ACarInViewInAGridlockIsTakenOffAfterItsLongerWait) {
    auto* traffic = world().FindObjectOfType<TrafficSystem>();
    auto* hub = world().FindObjectOfType<GameplayController>();
    ASSERT_TRUE(traffic && traffic->ready() && hub && hub->currentCar() && hub->MainCam);
    ASSERT_GT(traffic->gridlockSeconds, traffic->stuckSeconds);
    traffic->viewDistance = 1e6f;  // every car in front of the camera counts as seen
    const TrafficFlow& flow = *traffic->flow();
    const Transform& cam = hub->MainCam->transform();
    // The car most straight ahead of the camera with room ahead of it on its lane.
    int id = -1;
    float best = 0.5f;
    for (int i = 0; i < static_cast<int>(flow.slots()); ++i) {
        if (!flow.alive(i)) continue;
        const auto& lane = flow.lanes().lanes()[static_cast<std::size_t>(flow.car(i).lane)];
        if (lane.connector() || lane.length() - flow.car(i).along < 40.0f) continue;
        const float ahead = glm::dot(cam.forward(), glm::normalize(traffic->ObjectOf(i)->transform().position() - cam.position()));
        if (ahead > best) best = ahead, id = i;
    }
    ASSERT_GE(id, 0);
    const int lane = flow.car(id).lane;
    GameObject* car = traffic->ObjectOf(id);
    auto* body = hub->currentCar()->gameObject().GetComponent<Rigidbody>();
    const Transform& city = world().FindObjectOfType<RoadNetwork>()->transform();
    const float busAt = flow.car(id).along + 30.0f;
    const Vec3 busPoint = city.TransformPoint(flow.lanes().PointAt(lane, busAt)) + Vec3(0.0f, 0.3f, 0.0f);
    const Vec3 busDir = city.rotation() * flow.lanes().DirectionAt(lane, busAt);
    const Vec3 camAt = cam.position();
    const Quat camTurn = cam.rotation();
    int steps = 0;
    for (; steps < 60 * 120 && traffic->ObjectOf(id) == car; ++steps) {
        if (steps % 30 == 0) {
            body->SetPose(busPoint, glm::angleAxis(std::atan2(busDir.x, busDir.z), kUp));
            body->setVelocity(Vec3(0.0f));
        }
        engine_->Tick(kFrame);
        hub->MainCam->transform().SetPositionAndRotation(camAt, camTurn);  // the camera stays on the car
    }
    EXPECT_NE(traffic->ObjectOf(id), car) << "taken off";
    EXPECT_GT(steps, static_cast<int>(60 * traffic->gridlockSeconds)) << "not at the minute while in view";
}

// Each level's time limit against its route from the pick-up to the drop-off:
// driven at a careful bus's average with a tenth more for the traffic, the
// mean wait at every lit stop line on the way, the whole of the longest red
// at one of them, and the parking at the end.
TEST_F(TrafficScene, EveryLevelGivesTimeForItsRouteItsLightsAndItsTraffic) {
    constexpr double kCarefulKmh = 30.0, kTrafficShare = 0.1, kParkingSeconds = 5.0;
    auto* hub = world().FindObjectOfType<GameplayController>();
    auto* lights = world().FindObjectOfType<TrafficLights>();
    auto* roads = world().FindObjectOfType<RoadNetwork>();
    ASSERT_TRUE(hub && lights && lights->ready() && roads);
    ASSERT_FALSE(hub->Levels.empty());
    const JunctionRules& rules = *lights->rules();
    auto crosses = [](const Vec3& a, const Vec3& b, const Vec3& p, const Vec3& q) {
        auto side = [](const Vec3& o, const Vec3& d, const Vec3& r) { return (d.x - o.x) * (r.z - o.z) - (d.z - o.z) * (r.x - o.x); };
        return side(p, q, a) * side(p, q, b) <= 0.0f && side(a, b, p) * side(a, b, q) <= 0.0f;
    };
    int lit = 0;
    for (std::size_t n = 0; n < hub->Levels.size(); ++n) {
        const LevelInfo& level = hub->Levels[n];
        SCOPED_TRACE(testing::Message() << "level " << n + 1);
        const auto* pick = level.pickHandler<StopHandler>();
        const auto* drop = level.dropHandler<StopHandler>();
        ASSERT_TRUE(pick && drop && pick->ParkingZone() && drop->ParkingZone());
        const LaneRoute route = roads->Route(pick->ParkingZone()->transform().position(), drop->ParkingZone()->transform().position());
        ASSERT_TRUE(route.found());
        double meanWaits = 0.0, worstExtra = 0.0;
        for (std::size_t i = 0; i + 1 < route.points.size(); ++i) {
            const Vec3 a = route.points[i], b = route.points[i + 1];
            const Vec3 d{b.x - a.x, 0.0f, b.z - a.z};
            if (glm::length(d) < 1e-3f) continue;
            for (const SignalApproach& approach : rules.approaches()) {
                if (glm::dot(glm::normalize(d), approach.travel) < 0.7f || !crosses(a, b, approach.stopLeft, approach.stopRight)) continue;
                const int a = static_cast<int>(&approach - rules.approaches().data());
                const double cycle = lights->CycleSeconds(a), red = lights->RedSeconds(a);
                const double mean = red * red / (2.0 * cycle);
                meanWaits += mean;
                worstExtra = std::max(worstExtra, red - mean);
                ++lit;
            }
        }
        const double needed = route.length / (kCarefulKmh / 3.6) * (1.0 + kTrafficShare) + meanWaits + worstExtra + kParkingSeconds;
        EXPECT_GE(level.time / 60.0, needed) << route.length << " m of route";
    }
    EXPECT_GT(lit, 0) << "no route meets a light: the stop lines were not found";
}

}  // namespace
}  // namespace busline::test
