#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "Course.h"
#include "autopilot/RouteFollower.h"
#include "autopilot/WideTurns.h"
#include "bodies/Collision.h"

namespace busline::test {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// The city's tight right turn from an avenue's kerb lane into a side street,
// turned so the avenue runs along +z (as the route follower's own test has
// it): the side street's kerb lane at z = -50 heading +x, its centre line at
// z = -48, its kerb from z = -52 outwards, starting at x = 6.75 where the lane does.
std::vector<Vec3> SideStreetTurn() {
    std::vector<Vec3> route;
    for (float z = -150.0f; z <= -60.0f; z += 4.0f) route.push_back({0, 0, z});
    for (const Vec3& p : {Vec3(0.24f, 0, -57.11f), Vec3(0.99f, 0, -54.40f), Vec3(2.29f, 0, -52.13f), Vec3(4.19f, 0, -50.58f), Vec3(6.75f, 0, -50)})
        route.push_back(p);
    for (float x = 10.75f; x <= 80.0f; x += 4.0f) route.push_back({x, 0, -50});
    return route;
}

const Vec3 kSideKerbEnd{6.75f, 0.0f, -52.0f};
const Vec3 kAvenueKerbEnd{1.75f, 0.0f, -58.0f};

float Across(const std::vector<Vec3>& route, float x) {
    for (std::size_t i = 0; i + 1 < route.size(); ++i)
        if (route[i].x <= x && route[i + 1].x >= x && route[i + 1].x > route[i].x)
            return glm::mix(route[i].z, route[i + 1].z, (x - route[i].x) / (route[i + 1].x - route[i].x));
    return 1e9f;
}

// Which turns count: tight ones with a kerb's end close on their inside.
struct FindCase {
    const char* label;
    std::vector<Vec3> kerbEnds;
    bool mirrored;  // the same turn to the left
    std::size_t turns;
};

class WideTurnsFind : public ::testing::TestWithParam<FindCase> {};

TEST_P(WideTurnsFind, OnlyTightTurnsRoundAKerb) {
    const FindCase& c = GetParam();
    std::vector<Vec3> route = SideStreetTurn();
    std::vector<Vec3> kerbs = c.kerbEnds;
    if (c.mirrored) {
        for (Vec3& p : route) p.x = -p.x;
        for (Vec3& p : kerbs) p.x = -p.x;
    }
    WideTurns turns(kerbs, {});
    turns.Plan(route);
    EXPECT_EQ(turns.turns().size(), c.turns);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WideTurnsFind,
    ::testing::Values(FindCase{"right_turn_round_the_kerb", {kSideKerbEnd, kAvenueKerbEnd}, false, 1},
                      FindCase{"left_turn_round_a_kerb", {kSideKerbEnd}, true, 1},
                      FindCase{"no_kerb_near", {{6.75f, 0, -56.0f}, {30, 0, -52}}, false, 0},
                      FindCase{"kerb_on_the_outside", {{6.75f, 0, -47.5f}}, false, 0},
                      FindCase{"no_kerbs", {}, false, 0}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(WideTurns, AGentleBendPastAKerbIsLeftAlone) {
    std::vector<Vec3> route;
    for (int i = 0; i <= 40; ++i) {
        const float a = glm::radians(0.75f * static_cast<float>(i));  // 30 degrees over 160 m
        route.push_back({80.0f - 80.0f * std::cos(a), 0.0f, 80.0f * std::sin(a)});
    }
    WideTurns turns({route[20] + Vec3(1.5f, 0, 0)}, {});
    turns.Plan(route);
    EXPECT_TRUE(turns.turns().empty());
}

// Swung wide, the way leaves the lane only late in the turn, is fully out
// where the street turned into starts, and is back in its lane a little on.
TEST(WideTurns, SwingsOutAtTheTurnsEndAndEasesBackIn) {
    WideTurns::Settings settings;
    WideTurns turns({kSideKerbEnd}, settings);
    turns.Plan(SideStreetTurn());
    ASSERT_EQ(turns.turns().size(), 1u);
    EXPECT_EQ(turns.route(), turns.plain()) << "plain until chosen";
    EXPECT_TRUE(turns.Choose(0, true));
    EXPECT_FALSE(turns.Choose(0, true)) << "no change";
    const std::vector<Vec3>& wide = turns.route();
    ASSERT_EQ(wide.size(), turns.plain().size()) << "the follower keeps its place on it";
    for (std::size_t i = 0; i < wide.size(); ++i) {
        const Vec3& plain = turns.plain()[i];
        if (plain.z < -62.0f || plain.x > 6.75f + settings.rampOut + 0.01f) {
            EXPECT_EQ(wide[i], plain) << "in its own lane before the turn and after it";
        }
    }
    EXPECT_NEAR(Across(wide, 6.75f), -50.0f + settings.widen, 0.05f) << "out towards the centre line at the turn's end";
    EXPECT_GT(Across(wide, 6.75f + 0.5f * settings.rampOut), -50.0f + 0.3f) << "easing back";
    EXPECT_TRUE(turns.Choose(0, false));
    EXPECT_EQ(turns.route(), turns.plain());
}

class KerbContacts : public Component {
public:
    int count = 0;
    void OnCollisionEnter(const Collision& c) override {
        if (c.gameObject && c.gameObject->name().rfind("Kerb", 0) == 0) ++count;
    }
};

struct Sweep {
    float rearOverKerb = -1e9f;   // metres the rear's inside corner goes past the kerb's line, where there is kerb
    float frontOverCentre = -1e9f;  // metres the front's outside corner goes over the side street's centre line
    int kerbContacts = 0;
};

// The bus (its hull as its template has it) driving the turn with the side
// street's and the avenue's kerbs there.
Sweep DriveTheTurn(bool wide) {
    Course course;
    const auto kerb = [&](const char* name, Vec3 centre, Vec3 size) {
        GameObject& o = course.engine.world().Create(name);
        o.transform().setPosition(centre);
        auto& box = o.AddComponent<BoxCollider>();
        box.size = size;
        box.center = {0, 0.5f * size.y, 0};
        box.setEnabled(false);  // re-added with the size above
        box.setEnabled(true);
    };
    kerb("Kerb avenue", {1.9f, 0, (kAvenueKerbEnd.z - 150.0f) / 2}, {0.3f, 0.25f, kAvenueKerbEnd.z + 150.0f});
    kerb("Kerb side street", {(kSideKerbEnd.x + 80.0f) / 2, 0, -52.15f}, {80.0f - kSideKerbEnd.x, 0.25f, 0.3f});
    auto& hull = course.bus->gameObject().AddComponent<BoxCollider>();
    hull.size = {2.55f, 2.7f, 12.0f};
    hull.center = {0.0f, 1.75f, 0.0f};
    hull.setEnabled(false);
    hull.setEnabled(true);
    auto& contacts = course.bus->gameObject().AddComponent<KerbContacts>();
    WideTurns turns({kSideKerbEnd, kAvenueKerbEnd}, {});
    turns.Plan(SideStreetTurn());
    turns.Choose(0, wide);
    RouteFollower pilot;
    pilot.SetRoute(turns.route());
    Sweep sweep;
    for (int i = 0; i < 60 * 60 && !pilot.arrived(); ++i) {
        const Transform& t = course.bus->transform();
        course.bus->controls = pilot.Drive(t.position(), t.forward(), course.bus->speedKmh());
        course.engine.Tick(kFrame);
        const Vec3 rearRight = t.TransformPoint({1.275f, 0.0f, -6.0f});
        const Vec3 frontLeft = t.TransformPoint({-1.275f, 0.0f, 6.0f});
        if (rearRight.x > kSideKerbEnd.x) sweep.rearOverKerb = std::max(sweep.rearOverKerb, kSideKerbEnd.z - rearRight.z);
        sweep.frontOverCentre = std::max(sweep.frontOverCentre, frontLeft.z + 48.0f);
    }
    EXPECT_TRUE(pilot.arrived());
    sweep.kerbContacts = contacts.count;
    return sweep;
}

// Following the lane the rear cuts over the kerb of the street turned into
// (in the city its underside rode the first kerb stone); swung wide it keeps
// off it, its front out over the centre line only as far as the caution
// watches the swing (1.4 + 1.8 m beyond the way, the way 1.5 m out).
TEST(WideTurns, SwungWideTheRearKeepsOffTheKerbOfTheStreetTurnedInto) {
    const Sweep plain = DriveTheTurn(false);
    EXPECT_GT(plain.rearOverKerb, 0.5f) << "the fault: the rear's corner over the kerb";
    EXPECT_LT(plain.frontOverCentre, 1.0f);
    const Sweep wide = DriveTheTurn(true);
    EXPECT_LT(wide.rearOverKerb, -0.1f) << "metres clear of the kerb's line";
    EXPECT_EQ(wide.kerbContacts, 0);
    EXPECT_LT(wide.frontOverCentre, -2.0f + 1.5f + 1.4f + 1.8f - 0.3f) << "within the watched swing, with room to spare";
}

}  // namespace
}  // namespace busline::test
