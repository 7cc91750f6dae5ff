/*
 * Checks the torque curve, the automatic gearbox and the validation of vehicle models. The curve
 * is tested on made-up numbers, while the gearbox and validation tests start from the shipped city
 * bus, so retuning that bus can change their outcome. The gearbox is driven by calling Update with
 * a time step, a selector and a wheel speed, and its state carries over from call to call. The
 * validation table spoils a good bus in one respect per row and looks for the matching words in
 * the error.
 */
#include "physics/EngineCurve.h"
#include "physics/Gearbox.h"
#include "physics/PhysicsTypes.h"
#include "physics/VehicleModel.h"
#include "ShippedModels.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <stdexcept>

namespace busline {
namespace {

EngineSpec TestEngine() {
    EngineSpec spec;
    spec.idleRpm = 600.0f;
    spec.maxRpm = 2300.0f;
    spec.torqueCurve = {{800, 1000}, {1200, 1400}, {2000, 1000}};
    return spec;
}

TEST(EngineCurve, InterpolatesAndCutsAtTheLimiter) {
    const EngineCurve engine(TestEngine());
    // 1000 rpm lies halfway between the points at 800 and 1200, so the torque is halfway between
    // 1000 and 1400, which is 1200. From maxRpm, 2300, upwards it is zero.
    const std::pair<float, float> table[] = {
        {600, 1000},   // below the first point: flat
        {800, 1000},   {1000, 1200}, {1200, 1400}, {1600, 1200}, {2000, 1000},
        {2200, 1000},  // past the last point: flat up to the limiter
        {2300, 0},     {5000, 0},
    };
    for (const auto& [rpm, torque] : table) EXPECT_FLOAT_EQ(engine.TorqueAt(rpm), torque) << rpm << " rpm";
}

Gearbox TestGearbox() { return Gearbox(CityBusModel().gearbox); }

// Wheel speed that puts the engine at `rpm` in `gear`.
float WheelRpmFor(const Gearbox& box, int gear, float rpm) {
    // Gears count from 1 but the ratios from 0, so gear must lie between 1 and the number of
    // forward ratios; neutral or reverse would index outside the list. With a ratio of 3 and a
    // final drive of 5, 2100 engine rpm means 140 wheel rpm.
    return rpm / (box.Spec().forwardRatios[gear - 1] * box.Spec().finalDrive);
}

TEST(Gearbox, SelectorPicksDriveReverseAndNeutral) {
    Gearbox box = TestGearbox();
    EXPECT_EQ(box.Gear(), 0);
    EXPECT_EQ(box.Ratio(), 0.0f);
    box.Update(0.01f, 1, 0.0f);
    EXPECT_EQ(box.Gear(), 1);
    EXPECT_GT(box.Ratio(), 0.0f);
    box.Update(0.01f, -1, 0.0f);
    EXPECT_EQ(box.Gear(), -1);
    // Reverse carries a negative ratio, so the sign alone turns the wheels backwards.
    EXPECT_FLOAT_EQ(box.Ratio(), -box.Spec().reverseRatio * box.Spec().finalDrive);
    box.Update(0.01f, 0, 0.0f);
    EXPECT_EQ(box.Gear(), 0);
}

TEST(Gearbox, ClimbsThroughTheGearsWithAPauseAfterEachShift) {
    Gearbox box = TestGearbox();
    box.Update(0.01f, 1, 0.0f);
    const float fast = WheelRpmFor(box, 1, 2100.0f);
    // A single update at 2100 engine rpm is enough to shift, so the bus's upshift point has to lie
    // below that.
    box.Update(0.01f, 1, fast);
    EXPECT_EQ(box.Gear(), 2);
    EXPECT_TRUE(box.Shifting());
    // The wheel speed is worked out again for second gear, which puts the engine back at 2100 rpm;
    // only the pause holds the gear here.
    box.Update(0.1f, 1, WheelRpmFor(box, 2, 2100.0f));
    EXPECT_EQ(box.Gear(), 2) << "no second shift inside the pause";
    const int top = static_cast<int>(box.Spec().forwardRatios.size());
    // Ten simulated seconds leave room for the pause after each shift. The engine would turn even
    // faster than 2100 rpm in the lower gears, so the box keeps climbing until it runs out of
    // gears.
    for (int i = 0; i < 100; ++i) box.Update(0.1f, 1, WheelRpmFor(box, top, 2100.0f));
    EXPECT_EQ(box.Gear(), top);
    // Almost standing still, the box must come down to first and stay there, not drop into
    // neutral, because the selector is still on drive.
    for (int i = 0; i < 100; ++i) box.Update(0.1f, 1, 1.0f);
    EXPECT_EQ(box.Gear(), 1);
}

TEST(Gearbox, HoldsAGearAtAnySteadySpeed) {
    for (float wheelRpm = 5.0f; wheelRpm < 700.0f; wheelRpm += 5.0f) {
        Gearbox box = TestGearbox();
        // A new box per speed starts from neutral, gets ten seconds to settle, and must show the
        // same gear after ten more.
        for (int i = 0; i < 200; ++i) box.Update(0.05f, 1, wheelRpm);
        const int settled = box.Gear();
        for (int i = 0; i < 200; ++i) box.Update(0.05f, 1, wheelRpm);
        EXPECT_EQ(box.Gear(), settled) << "hunting at " << wheelRpm << " wheel rpm";
    }
}

TEST(VehicleModels, ReadyMadeModelsAreValid) {
    for (const VehicleModel& m : {CityBusModel(), CoachModel(), MinibusModel()}) {
        EXPECT_NO_THROW(ValidateVehicleModel(m)) << m.name;
        // Requires room for more than three times the static load per wheel. A 12000 kg model on
        // four wheels rests 3000 kg on each, so its limit must exceed the weight of 9000 kg.
        EXPECT_GT(m.maxSuspensionForce, 3.0f * m.massKg * kGravity / m.wheels.size()) << m.name;
    }
    EXPECT_EQ(CoachModel().wheels.size(), 6u);
}

// One way to break a valid model. The name becomes part of the test's name, so it must be unique
// and hold letters and digits only; the message is a piece of text the error must contain.
struct BadModel {
    const char* name;
    std::function<void(VehicleModel&)> spoil;
    const char* message;
    friend void PrintTo(const BadModel& c, std::ostream* os) { *os << c.name; }
};

class InvalidModel : public testing::TestWithParam<BadModel> {};

TEST_P(InvalidModel, IsRejectedNamingModelAndField) {
    VehicleModel model = CityBusModel();
    GetParam().spoil(model);
    try {
        ValidateVehicleModel(model);
        // Reached only if validation did not throw. An exception of another type is not caught
        // below and fails the test as well.
        FAIL() << "accepted";
    } catch (const std::invalid_argument& e) {
        const std::string text = e.what();
        EXPECT_NE(text.find("'CityBus'"), std::string::npos) << text;
        EXPECT_NE(text.find(GetParam().message), std::string::npos) << text;
    }
}

// Rows that index into the model rely on the shipped bus having at least two wheels, three torque
// points and four forward ratios; with fewer, the spoiling itself would write out of bounds.
INSTANTIATE_TEST_SUITE_P(
    Table, InvalidModel,
    testing::Values(
        BadModel{"NoMass", [](VehicleModel& m) { m.massKg = 0; }, "massKg"},
        BadModel{"ThreeWheels", [](VehicleModel& m) { m.wheels.resize(3); }, "4 to 8 wheels"},
        BadModel{"NothingDriven", [](VehicleModel& m) { for (auto& w : m.wheels) w.driven = false; }, "driven"},
        BadModel{"DefaultSuspensionForce", [](VehicleModel& m) { m.maxSuspensionForce = 6000; },
                 "does not carry the static load"},
        BadModel{"SoftSprings", [](VehicleModel& m) { m.suspensionStiffness = 50000; }, "too soft"},
        BadModel{"RollInfluenceAboveOne", [](VehicleModel& m) { m.rollInfluence = 2; }, "rollInfluence"},
        BadModel{"UnsortedTorqueCurve", [](VehicleModel& m) { m.engine.torqueCurve[2].rpm = 100; },
                 "engine.torqueCurve[2].rpm"},
        BadModel{"IdleAboveMax", [](VehicleModel& m) { m.engine.idleRpm = 3000; }, "engine.idleRpm"},
        BadModel{"RatiosNotFalling", [](VehicleModel& m) { m.gearbox.forwardRatios[3] = 2.0f; },
                 "gearbox.forwardRatios[3]"},
        BadModel{"HuntingShiftPoints", [](VehicleModel& m) { m.gearbox.downshiftRpm = 1900; },
                 "not below upshiftRpm"},
        BadModel{"NoSteeringLock", [](VehicleModel& m) { m.steeringLockDeg = 0; }, "steeringLockDeg"},
        BadModel{"WheelNotFinite", [](VehicleModel& m) { m.wheels[1].position.x = std::nanf(""); },
                 "wheels[1].position"}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace busline
