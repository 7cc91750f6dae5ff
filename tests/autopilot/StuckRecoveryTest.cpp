#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "Course.h"
#include "autopilot/RouteFollower.h"
#include "autopilot/StuckRecovery.h"
#include "bodies/Collision.h"

namespace busline::test {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
using State = StuckRecovery::State;

// Counts the bus's contacts with one object.
class Contacts : public Component {
public:
    std::string with;
    int count = 0;
    double last = -1.0;  // game time of the last
    void OnCollisionEnter(const Collision& c) override {
        if (!c.gameObject || c.gameObject->name() != with) return;
        ++count;
        last = world().engine().clock().time();
    }
};

// The route follower with the recovery on top, as the autopilot drives.
struct Driver {
    RouteFollower follower;
    StuckRecovery recovery;
    std::vector<std::string> news;
    std::vector<double> newsAt;

    explicit Driver(std::vector<Vec3> route, RouteFollower::Settings settings = {}) : follower(settings) { follower.SetRoute(std::move(route)); }

    void Step(CarController& bus, double time) {
        const Transform& t = bus.transform();
        const VehicleControls wanted = follower.Drive(t.position(), t.forward(), bus.speedKmh());
        StuckRecovery::Situation s;
        s.time = time;
        s.position = t.position();
        s.forward = t.forward();
        s.speedKmh = bus.speedKmh();
        s.route = &follower.route();
        s.segment = follower.segment();
        bus.controls = recovery.Apply(wanted, s);
        if (std::string n = recovery.TakeNews(); !n.empty()) {
            news.push_back(n);
            newsAt.push_back(time);
        }
        if (auto detour = recovery.TakeDetour()) follower.SetRoute(std::move(*detour));
    }
};

// A car parked across the bus's lane 90 m ahead: the bus runs into it (the
// pilot here has no eyes for traffic), backs off, goes round on the left and
// finishes its route, touching it no more.
TEST(StuckRecovery, GoesRoundACarParkedAcrossItsLane) {
    Course course;
    GameObject& parked = course.engine.world().Create("parked car");
    parked.transform().SetPositionAndRotation({0, 0.8f, -60}, glm::angleAxis(glm::radians(90.0f), kUp));
    auto& box = parked.AddComponent<BoxCollider>();
    box.size = {1.8f, 1.5f, 4.4f};
    box.setEnabled(false);  // re-added with the size above
    box.setEnabled(true);
    // The bus's hull, as its template has it.
    auto& hull = course.bus->gameObject().AddComponent<BoxCollider>();
    hull.size = {2.55f, 2.7f, 12.0f};
    hull.center = {0.0f, 1.75f, 0.0f};
    hull.setEnabled(false);
    hull.setEnabled(true);
    auto& contacts = course.bus->gameObject().AddComponent<Contacts>();
    contacts.with = "parked car";

    RouteFollower::Settings slow;
    slow.cruiseKmh = 15.0f;
    Driver driver({{0, 0, -150}, {0, 0, 60}}, slow);
    double time = 0.0;
    for (int i = 0; i < 60 * 180 && !driver.follower.arrived(); ++i, time += kFrame) {
        driver.Step(*course.bus, time);
        course.engine.Tick(kFrame);
        ASSERT_GT(glm::dot(course.bus->transform().up(), kUp), 0.95f) << "the bus must not roll over";
    }
    EXPECT_TRUE(driver.follower.arrived()) << "stuck at " << course.bus->transform().position().z << " in state "
                                           << static_cast<int>(driver.recovery.state());
    EXPECT_EQ(driver.recovery.state(), State::Driving);
    ASSERT_GE(driver.news.size(), 2u);
    EXPECT_EQ(driver.news[0], "pressing against something, backing off");
    EXPECT_EQ(driver.news[1], "going round on the left");
    // Pressing on, the contact comes and goes; once it backs off it keeps clear.
    EXPECT_GE(contacts.count, 1);
    EXPECT_LE(contacts.last, driver.newsAt[0]);
}

// What holds the bus, and whether (and when) the recovery acts on it.
struct HoldCase {
    const char* label;
    bool heldByCar;
    bool queueing;
    float throttle;
    float speedKmh;
    double seconds;   // that long in the situation
    State expected;
};

class StuckRecoveryHold : public ::testing::TestWithParam<HoldCase> {};

TEST_P(StuckRecoveryHold, ActsOnlyOnARealBlock) {
    const HoldCase& c = GetParam();
    StuckRecovery recovery;
    std::vector<Vec3> route{{0, 0, 0}, {0, 0, 200}};
    VehicleControls wanted;
    wanted.throttle = c.throttle;
    StuckRecovery::Situation s;
    s.heldByCar = c.heldByCar;
    s.queueing = c.queueing;
    s.speedKmh = c.speedKmh;
    s.route = &route;
    State state = State::Driving;
    for (double t = 0.0; t <= c.seconds; t += kFrame) {
        s.time = t;
        recovery.Apply(wanted, s);
        state = recovery.state();
        if (state != State::Driving) break;
    }
    EXPECT_EQ(state, c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StuckRecoveryHold,
    ::testing::Values(HoldCase{"pressing_without_moving", false, false, 0.6f, 0.0f, 2.1, State::BackingOff},
                      HoldCase{"pressing_a_moment", false, false, 0.6f, 0.0f, 1.5, State::Driving},
                      HoldCase{"pulling_away_slowly", false, false, 0.6f, 2.0f, 60.0, State::Driving},
                      HoldCase{"behind_a_car_that_never_moves", true, false, 0.0f, 0.0f, 30.1, State::BackingOff},
                      HoldCase{"behind_a_car_a_while", true, false, 0.0f, 0.0f, 25.0, State::Driving},
                      HoldCase{"in_a_queue_at_a_red_light", true, true, 0.0f, 0.0f, 300.0, State::Driving},
                      HoldCase{"braking_for_the_stop", false, false, 0.0f, 0.0f, 300.0, State::Driving}),
    [](const auto& info) { return std::string(info.param.label); });

// Held behind a car that never moves, it backs off and tries again; each
// time it creeps up again (say a car queuing behind it was taken off, so it
// had room to back off) the car ahead still has not moved. It goes round 90 s
// after it first got stuck, however often it crept up meanwhile.
struct CreepCase {
    const char* label;
    double creepEvery;  // seconds between creeping up a little; 0: never
    bool queueing;
    double roundBy;     // it goes round by then; < 0: never within the run
};

class StuckRecoveryGiveUp : public ::testing::TestWithParam<CreepCase> {};

TEST_P(StuckRecoveryGiveUp, CountsFromWhenTheBusGotStuck) {
    const CreepCase& c = GetParam();
    StuckRecovery recovery;
    std::vector<Vec3> route{{0, 0, 0}, {0, 0, 200}};
    StuckRecovery::Situation s;
    s.route = &route;
    double roundAt = -1.0;
    for (double t = 0.0; t < 300.0 && roundAt < 0.0; t += kFrame) {
        const bool creeping = c.creepEvery > 0.0 && t > 40.0 && std::fmod(t - 40.0, c.creepEvery) < 2.0;
        s.time = t;
        s.heldByCar = !creeping;
        s.queueing = c.queueing;
        s.speedKmh = creeping ? 3.0f : 0.0f;
        VehicleControls wanted;
        wanted.throttle = creeping ? 0.3f : 0.0f;
        recovery.Apply(wanted, s);
        if (recovery.TakeNews().rfind("going round", 0) == 0) roundAt = t;
    }
    if (c.roundBy < 0.0) {
        EXPECT_LT(roundAt, 0.0) << "went round at " << roundAt << " s";
    } else {
        EXPECT_GE(roundAt, 90.0);
        EXPECT_LE(roundAt, c.roundBy);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, StuckRecoveryGiveUp,
                         ::testing::Values(CreepCase{"held_all_along", 0.0, false, 100.0},
                                           CreepCase{"creeping_up_every_20_s", 20.0, false, 100.0},
                                           CreepCase{"creeping_up_every_50_s", 50.0, false, 100.0},
                                           CreepCase{"in_a_queue_at_a_light", 20.0, true, -1.0}),
                         [](const auto& info) { return std::string(info.param.label); });

// Going round on its first try it takes the left, unless traffic is on that
// side or coming down it: then the right if that is clear, else it waits for
// a gap and goes the moment one side clears.
struct SideCase {
    const char* label;
    bool leftClear, rightClear;
    const char* first;   // what it does first once the way has had its time to clear
    const char* later;   // once the left clears too; empty: nothing more
};

class StuckRecoverySide : public ::testing::TestWithParam<SideCase> {};

TEST_P(StuckRecoverySide, GoesRoundOnTheSideClearOfTraffic) {
    const SideCase& c = GetParam();
    StuckRecovery recovery;
    std::vector<Vec3> route{{0, 0, 0}, {0, 0, 200}};
    VehicleControls wanted;
    wanted.throttle = 0.6f;  // pressing on against something, standing
    StuckRecovery::Situation s;
    s.route = &route;
    s.leftClear = c.leftClear;
    s.rightClear = c.rightClear;
    std::vector<std::string> news;
    bool detour = false;
    for (double t = 0.0; t < 30.0; t += kFrame) {
        s.time = t;
        if (t > 20.0) s.leftClear = true;
        recovery.Apply(wanted, s);
        if (std::string n = recovery.TakeNews(); !n.empty()) news.push_back(n);
        detour |= recovery.TakeDetour().has_value();
        if (recovery.state() == State::GoingRound) break;
    }
    ASSERT_GE(news.size(), 2u);
    EXPECT_EQ(news[0], "pressing against something, backing off");
    EXPECT_EQ(news[1], c.first);
    if (*c.later) {
        ASSERT_EQ(news.size(), 3u);
        EXPECT_EQ(news[2], c.later);
    } else {
        EXPECT_EQ(news.size(), 2u);
    }
    EXPECT_TRUE(detour);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StuckRecoverySide,
    ::testing::Values(SideCase{"both_clear", true, true, "going round on the left", ""},
                      SideCase{"traffic_on_the_left", false, true, "going round on the right", ""},
                      SideCase{"traffic_on_the_right", true, false, "going round on the left", ""},
                      SideCase{"traffic_on_both_sides", false, false, "traffic on both sides, waiting for a gap to go round",
                               "going round on the left"}),
    [](const auto& info) { return std::string(info.param.label); });

// Something it can neither push nor get round (a wall across the road): it
// backs off and tries each side, then gives up and waits, never pressing on.
TEST(StuckRecovery, GivesUpAfterItsTriesAndHoldsStill) {
    StuckRecovery recovery;
    std::vector<Vec3> route{{0, 0, 0}, {0, 0, 200}};
    VehicleControls wanted;
    wanted.throttle = 0.6f;
    StuckRecovery::Situation s;
    s.route = &route;
    std::vector<std::string> news;
    bool reversed = false;
    for (double t = 0.0; t < 120.0; t += kFrame) {
        s.time = t;
        const VehicleControls c = recovery.Apply(wanted, s);
        reversed |= c.gear == -1 && c.throttle > 0.0f;
        if (std::string n = recovery.TakeNews(); !n.empty()) news.push_back(n);
        if (auto detour = recovery.TakeDetour()) route = *detour;
    }
    EXPECT_TRUE(reversed);
    EXPECT_EQ(recovery.state(), State::GivenUp);
    EXPECT_EQ(recovery.tries(), 3);
    const std::vector<std::string> expected{"pressing against something, backing off", "going round on the left",
                                            "pressing against something, backing off", "going round on the right",
                                            "pressing against something, backing off", "going round on the left",
                                            "still blocked after 3 tries, waiting"};
    EXPECT_EQ(news, expected);
    EXPECT_EQ(recovery.Apply(wanted, s).brake, 1.0f);
}

TEST(StuckRecovery, DetourStepsOutAlongsideAndBackOntoTheRoute) {
    const std::vector<Vec3> route{{0, 0, -10}, {0, 0, 50}, {0, 0, 100}};
    const std::vector<Vec3> left = StuckRecovery::Detour(route, 0, {0, 0, 0}, 1.0f, 3.5f, 10.0f, 20.0f);
    float widest = 0.0f;
    for (const Vec3& p : left) {
        EXPECT_GE(p.z, -0.01f) << "never behind the bus";
        widest = std::max(widest, -p.x);
        EXPECT_LE(p.x, 0.01f) << "all on one side";
    }
    EXPECT_NEAR(widest, 3.5f, 0.01f);  // -x is the left of a bus heading +z
    // Out over the first ramp, back by the end of the second.
    const auto at = [&](float z) {
        return *std::min_element(left.begin(), left.end(), [z](const Vec3& a, const Vec3& b) { return std::abs(a.z - z) < std::abs(b.z - z); });
    };
    EXPECT_NEAR(at(20.0f).x, -3.5f, 0.01f);
    EXPECT_NEAR(at(40.0f).x, 0.0f, 0.01f);
    EXPECT_EQ(left.back(), route.back());
    const std::vector<Vec3> right = StuckRecovery::Detour(route, 0, {0, 0, 0}, -1.0f, 3.5f, 10.0f, 20.0f);
    EXPECT_NEAR(right[6].x, -left[6].x, 1e-4f);
}

}  // namespace
}  // namespace busline::test
