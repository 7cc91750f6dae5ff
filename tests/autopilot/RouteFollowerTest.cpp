#include <gtest/gtest.h>

#include <cmath>

#include "Course.h"
#include "autopilot/RouteFollower.h"

namespace busline::test {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

float DistanceToPolyline(const Vec3& p, const std::vector<Vec3>& line) {
    float best = 1e30f;
    for (std::size_t i = 0; i + 1 < line.size(); ++i) {
        const Vec2 a{line[i].x, line[i].z}, b{line[i + 1].x, line[i + 1].z}, q{p.x, p.z};
        const Vec2 ab = b - a;
        const float t = glm::clamp(glm::dot(q - a, ab) / glm::dot(ab, ab), 0.0f, 1.0f);
        best = std::min(best, glm::length(q - (a + ab * t)));
    }
    return best;
}

std::vector<Vec3> Arc(Vec3 centre, float radius, float fromDeg, float toDeg, int steps) {
    std::vector<Vec3> points;
    for (int i = 0; i <= steps; ++i) {
        const float a = glm::radians(fromDeg + (toDeg - fromDeg) * i / steps);
        points.push_back(centre + Vec3(std::cos(a) * radius, 0, std::sin(a) * radius));
    }
    return points;
}

struct RouteCase {
    const char* label;
    std::vector<Vec3> route;
};

class RouteFollowerDrive : public ::testing::TestWithParam<RouteCase> {};

TEST_P(RouteFollowerDrive, KeepsToTheRouteAndStopsAtItsEnd) {
    Course course;
    RouteFollower pilot;
    pilot.SetRoute(GetParam().route);
    float worst = 0.0f;
    for (int i = 0; i < 60 * 90 && !(pilot.arrived() && std::abs(course.bus->speedKmh()) < 0.5f); ++i) {
        const Transform& t = course.bus->transform();
        course.bus->controls = pilot.Drive(t.position(), t.forward(), course.bus->speedKmh());
        course.engine.Tick(kFrame);
        worst = std::max(worst, DistanceToPolyline(course.bus->transform().position(), GetParam().route));
        ASSERT_GT(glm::dot(course.bus->transform().up(), kUp), 0.95f) << "the bus must not roll over";
    }
    EXPECT_TRUE(pilot.arrived());
    EXPECT_LT(std::abs(course.bus->speedKmh()), 0.5f);
    EXPECT_LT(glm::distance(course.bus->transform().position(), GetParam().route.back()), 3.0f);
    EXPECT_LT(worst, 2.0f) << "keeps within its lane";
}

std::vector<Vec3> Corner() {
    std::vector<Vec3> r{{0, 0, -150}, {0, 0, -60}};
    for (const Vec3& p : Arc({20, 0, -60}, 20.0f, 180.0f, 90.0f, 12)) r.push_back(p);
    r.push_back({120, 0, -40});
    return r;
}

std::vector<Vec3> Roundabout() {
    // In on the tangent, three quarters round, out on the tangent across the way in.
    std::vector<Vec3> r{{0, 0, -150}, {0, 0, -45}};
    for (const Vec3& p : Arc({20, 0, -40}, 20.0f, 180.0f, -90.0f, 30)) r.push_back(p);
    r.push_back({-60, 0, -60});
    return r;
}

INSTANTIATE_TEST_SUITE_P(Routes, RouteFollowerDrive,
                         ::testing::Values(RouteCase{"straight", {{0, 0, -150}, {0, 0, 100}}}, RouteCase{"right_angle_bend", Corner()},
                                           RouteCase{"round_the_loop", Roundabout()}),
                         [](const auto& info) { return std::string(info.param.label); });

// The city's tight right turn from an avenue's kerb lane into a side street,
// turned so the avenue runs along +z: the follower must not speed up out of
// the turn while its rear is still in it, which swung the front across the
// side street's centre line into a car waiting at its stop line.
TEST(RouteFollower, HoldsTheBendSpeedUntilTheRearIsThroughASideStreetTurn) {
    Course course;
    RouteFollower pilot;
    // Side street: its kerb lane at z = -50 heading +x, its centre line at z = -48.
    std::vector<Vec3> route;
    for (float z = -150.0f; z <= -60.0f; z += 4.0f) route.push_back({0, 0, z});
    for (const Vec3& p : {Vec3(0.24f, 0, -57.11f), Vec3(0.99f, 0, -54.40f), Vec3(2.29f, 0, -52.13f), Vec3(4.19f, 0, -50.58f), Vec3(6.75f, 0, -50)})
        route.push_back(p);
    for (float x = 10.75f; x <= 80.0f; x += 4.0f) route.push_back({x, 0, -50});
    pilot.SetRoute(route);
    float overCentre = -1e9f, fastestInTurn = 0.0f;
    for (int i = 0; i < 60 * 60 && !pilot.arrived(); ++i) {
        const Transform& t = course.bus->transform();
        course.bus->controls = pilot.Drive(t.position(), t.forward(), course.bus->speedKmh());
        course.engine.Tick(kFrame);
        const Vec3 frontLeft = t.TransformPoint({-1.275f, 0.0f, 6.0f});
        // Out along the side street, past where cars wait at its line.
        if (frontLeft.x > 12.0f) overCentre = std::max(overCentre, frontLeft.z + 48.0f);
        if (t.forward().x > 0.6f && t.forward().x < 0.97f) fastestInTurn = std::max(fastestInTurn, course.bus->speedKmh());
    }
    EXPECT_TRUE(pilot.arrived());
    EXPECT_LT(overCentre, 1.0f) << "metres the front swings over the side street's centre line";
    EXPECT_LT(fastestInTurn, 15.0f) << "km/h, still turning";
}

TEST(RouteFollower, BendSpeedFallsWithTighterBends) {
    const float gentle = RouteFollower::BendSpeedKmh(glm::radians(10.0f), 10.0f, 1.6f);
    const float sharp = RouteFollower::BendSpeedKmh(glm::radians(45.0f), 10.0f, 1.6f);
    EXPECT_GT(gentle, sharp);
    EXPECT_NEAR(sharp, std::sqrt(1.6f * 10.0f / glm::radians(45.0f)) * 3.6f, 0.01f);
    EXPECT_GT(RouteFollower::BendSpeedKmh(0.0f, 10.0f, 1.6f), 1000.0f);
}

TEST(RouteFollower, WithoutARouteItHoldsTheBrake) {
    RouteFollower pilot;
    const VehicleControls c = pilot.Drive({0, 0, 0}, {0, 0, 1}, 20.0f);
    EXPECT_EQ(c.throttle, 0.0f);
    EXPECT_EQ(c.brake, 1.0f);
}

}  // namespace
}  // namespace busline::test
