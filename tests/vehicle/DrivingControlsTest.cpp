/*
 * Checks two plain functions against tables of cases, with no engine needed: one turns raw driver
 * input into vehicle controls according to the steering mode, the other turns a single lever, the
 * speed and the current gear into pedals and a gear. Each result depends only on the arguments, so
 * the cases can stand in any order.
 */
#include <gtest/gtest.h>

#include "vehicle/DrivingControls.h"

namespace busline::test {
namespace {

struct MappingCase {
    const char* label;
    SteeringMode mode;
    DriverInput input;
    float steer, throttle, brake;
};

class MapDriverInputTest : public ::testing::TestWithParam<MappingCase> {};

TEST_P(MapDriverInputTest, GivesTheControls) {
    const auto& c = GetParam();
    const VehicleControls out = MapDriverInput(c.mode, c.input, 1);
    EXPECT_FLOAT_EQ(out.steer, c.steer);
    EXPECT_FLOAT_EQ(out.throttle, c.throttle);
    EXPECT_FLOAT_EQ(out.brake, c.brake);
    // The gear handed in must come out unchanged in each mode.
    EXPECT_EQ(out.gear, 1);
}

// Sets only the button fields and leaves the rest at their defaults; Analog does the same for the
// steering values.
DriverInput Buttons(bool left, bool right, bool accelerate, bool brake) {
    DriverInput in;
    in.left = left;
    in.right = right;
    in.accelerate = accelerate;
    in.brake = brake;
    return in;
}
DriverInput Analog(float wheel, float tilt, float keyboardSteer = 0.0f) {
    DriverInput in;
    in.wheel = wheel;
    in.tilt = tilt;
    in.keyboardSteer = keyboardSteer;
    return in;
}

// Each case feeds a source that should lose as well as one that should win, or a value to be
// limited, such as a wheel at 3.0 that comes out as 1.
INSTANTIATE_TEST_SUITE_P(
    Modes, MapDriverInputTest,
    ::testing::Values(MappingCase{"buttons_right", SteeringMode::Buttons, Buttons(false, true, true, false), 1, 1, 0},
                      MappingCase{"buttons_both_cancel", SteeringMode::Buttons, Buttons(true, true, false, true), 0, 0, 1},
                      MappingCase{"wheel_ignores_tilt", SteeringMode::Wheel, Analog(-0.5f, 0.9f), -0.5f, 0, 0},
                      MappingCase{"tilt_ignores_wheel", SteeringMode::Tilt, Analog(0.9f, 0.25f), 0.25f, 0, 0},
                      MappingCase{"keys_override_idle_screen", SteeringMode::Tilt, Analog(0, 0.1f, -1.0f), -1, 0, 0},
                      MappingCase{"clamped", SteeringMode::Wheel, Analog(3.0f, 0), 1, 0, 0}),
    [](const auto& info) { return std::string(info.param.label); });

// The same lever position means different things depending on speed. Pulled to -1 at 20 km/h it is
// full brake in gear 1; at 0.5 km/h the bus counts as standing, so the gear becomes -1 and the
// pull becomes full throttle. Pushing forward out of reverse mirrors this at -8 and -0.2 km/h.
TEST(LeverPedals, DrivesWithTheGearBrakesAgainstItAndChangesGearAtAStandstill) {
    struct Case {
        const char* label;
        float lever, speedKmh;
        int gear;
        Pedals out;
    };
    const Case cases[] = {
        {"forward_pushes", 0.8f, 20.0f, 1, {0.8f, 0.0f, 1}},
        {"back_brakes_while_rolling", -1.0f, 20.0f, 1, {0.0f, 1.0f, 1}},
        {"back_at_rest_reverses", -1.0f, 0.5f, 1, {1.0f, 0.0f, -1}},
        {"reverse_keeps_going", -1.0f, -8.0f, -1, {1.0f, 0.0f, -1}},
        {"forward_brakes_a_reversing_bus", 1.0f, -8.0f, -1, {0.0f, 1.0f, -1}},
        {"forward_at_rest_leaves_reverse", 0.6f, -0.2f, -1, {0.6f, 0.0f, 1}},
        {"neutral_counts_as_forward", 0.0f, 0.0f, 0, {0.0f, 0.0f, 1}},
    };
    for (const Case& c : cases) {
        const Pedals p = LeverPedals(c.lever, c.speedKmh, c.gear);
        EXPECT_FLOAT_EQ(p.throttle, c.out.throttle) << c.label;
        EXPECT_FLOAT_EQ(p.brake, c.out.brake) << c.label;
        EXPECT_EQ(p.gear, c.out.gear) << c.label;
    }
}

}  // namespace
}  // namespace busline::test
