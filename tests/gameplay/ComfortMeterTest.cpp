/*
 * Checks how a comfort meter turns a bus's motion into costs, a score and XP, without an engine or
 * a world. Trip feeds the meter one velocity and heading per step between Begin and StoppedAt and
 * returns it by value; the tests vary parts of the trip and compare the outcome with a smoother
 * run or with fixed numbers. The last test covers the checks on the settings.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "gameplay/ComfortMeter.h"

namespace busline {
namespace {

constexpr float kStep = 1.0f / 60.0f;
const Vec3 kForward{0.0f, 0.0f, 1.0f};
const Vec3 kRight{1.0f, 0.0f, 0.0f};

// A straight trip: speed up, cruise, slow down, stop `offBay` metres from the bay's middle.
struct Trip {
    float speedUp = 1.0f;   // m/s²
    float slowDown = 1.0f;  // m/s²
    float cruise = 12.0f;   // m/s
    float offBay = 0.3f;
    float turnRate = 0.0f;  // rad/s, from 20 s to 23 s into the trip
    std::function<void(ComfortMeter&, float t)> during;  // something happening on the way

    ComfortMeter Drive(const ComfortSettings& settings = {}) const {
        ComfortMeter meter(settings);
        meter.Begin();
        float v = 0.0f, t = 0.0f, heading = 0.0f;
        auto step = [&](float dv) {
            // The clamp ends the slow-down at exactly zero, which keeps its last step from turning
            // into reverse motion.
            v = std::max(0.0f, v + dv * kStep);
            if (t > 20.0f && t < 23.0f) heading += turnRate * kStep;
            // Heading 0 gives forward (0, 0, 1) and right (1, 0, 0), the same axes as kForward and
            // kRight.
            const Vec3 forward{std::sin(heading), 0.0f, std::cos(heading)};
            const Vec3 right{std::cos(heading), 0.0f, -std::sin(heading)};
            meter.Step(kStep, forward * v, forward, right);
            if (during) during(meter, t);
            t += kStep;
        };
        while (v < cruise) step(speedUp);
        // Thirty seconds of cruise: at the default 1 m/s² the 12 m/s are reached after 12 s, so
        // the events at 20 to 23 s fall into steady driving.
        for (int i = 0; i < 60 * 30; ++i) step(0.0f);
        while (v > 0.0f) step(-slowDown);
        for (int i = 0; i < 30; ++i) step(0.0f);
        meter.StoppedAt(offBay);
        return meter;
    }
};

TEST(ComfortMeter, ASmoothTripScoresHighAndEarnsXp) {
    const ComfortMeter meter = Trip{}.Drive();
    EXPECT_GE(meter.Score(), 98) << meter.Describe();
    EXPECT_GT(meter.Xp(), 0);
}

TEST(ComfortMeter, EachHarshThingCostsItsOwnPoints) {
    const int smooth = Trip{}.Drive().Score();
    struct Case {
        const char* what;
        Trip trip;
        // A pointer to member, so that a row can name the cost its trip must raise.
        float ComfortCosts::*cost;
    };
    Trip braking;
    braking.slowDown = 6.0f;
    Trip launch;
    launch.speedUp = 4.5f;
    Trip bend;  // 12 m/s round a 25 m radius for three seconds: 5.8 m/s² across
    bend.turnRate = 0.48f;
    Trip door;
    door.during = [](ComfortMeter& m, float t) {
        // The window is one step wide, so the door opens about once rather than through the whole
        // cruise.
        if (std::abs(t - 20.0f) < kStep / 2) m.DoorOpenedWhileMoving();
    };
    Trip offBay;
    offBay.offBay = 4.0f;
    const Case cases[] = {
        {"harsh braking", braking, &ComfortCosts::braking},
        {"a hard launch", launch, &ComfortCosts::acceleration},
        {"a fast bend", bend, &ComfortCosts::bends},
        {"a door opened while rolling", door, &ComfortCosts::doors},
        {"a stop 4 m off the bay", offBay, &ComfortCosts::bay},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ComfortMeter meter = c.trip.Drive();
        EXPECT_LT(meter.Score(), smooth) << meter.Describe();
        EXPECT_GT(meter.costs().*c.cost, 1.0f) << meter.Describe();
    }
}

TEST(ComfortMeter, HarsherBrakingCostsMoreAndABadTripCostsXp) {
    Trip firm, harsh;
    firm.slowDown = 3.0f;
    harsh.slowDown = 7.0f;
    const ComfortMeter a = firm.Drive(), b = harsh.Drive();
    EXPECT_LT(b.Score(), a.Score());
    // Sudden braking is felt as jerk too.
    EXPECT_GT(b.costs().jerk, a.costs().jerk);

    // Builds on the 7 m/s² braking, so launch, braking and bay costs add up in one trip.
    Trip awful = harsh;
    awful.speedUp = 5.0f;
    awful.offBay = 10.0f;
    const ComfortMeter c = awful.Drive();
    EXPECT_LT(c.Score(), 70) << c.Describe();
    EXPECT_LT(c.Xp(), 0);
}

TEST(ComfortMeter, BayPrecisionFromToleranceToWorst) {
    ComfortSettings s;  // 1 m free, all 20 points at 6 m
    // At 3.5 m the bus is 2.5 m past the free metre out of a 5 m span: half of 20 points. At 40 m
    // the cost stays capped at 20.
    const std::pair<float, float> cases[] = {{0.0f, 0.0f}, {1.0f, 0.0f}, {3.5f, 10.0f}, {6.0f, 20.0f}, {40.0f, 20.0f}};
    for (const auto& [metres, cost] : cases) {
        ComfortMeter meter(s);
        meter.Begin();
        meter.StoppedAt(metres);
        meter.StoppedAt(0.0f);  // only the trip's first stop counts
        EXPECT_FLOAT_EQ(meter.costs().bay, cost) << metres << " m";
    }
}

TEST(ComfortMeter, AFreezeOrResetIsNotFeltAsBraking) {
    ComfortMeter meter;
    meter.Begin();
    for (int i = 0; i < 120; ++i) meter.Step(kStep, kForward * 14.0f, kForward, kRight);
    // The stop freezes the bus: its velocity drops to nothing in one step.
    meter.Pause();
    // Unpaused, 14 m/s lost within 1/60 s would read as 840 m/s² of braking.
    for (int i = 0; i < 120; ++i) meter.Step(kStep, Vec3(0.0f), kForward, kRight);
    EXPECT_EQ(meter.Score(), 100) << meter.Describe();
}

TEST(ComfortSettings, ShippedValuesAreUsableAndNonsenseIsNamed) {
    ComfortSettings good;
    EXPECT_NO_THROW(good.Validate("ComfortSettings.json"));
    ComfortSettings inverted;
    inverted.braking.harsh = 1.0f;
    ComfortSettings negative;
    negative.bayPoints = -5.0f;
    ComfortSettings neutral;
    neutral.xpNeutralScore = 150.0f;
    const std::pair<ComfortSettings, const char*> cases[] = {
        {inverted, "ComfortSettings.json: /braking/harsh"}, {negative, "ComfortSettings.json: /bayPoints"}, {neutral, "ComfortSettings.json: /xpNeutralScore"}};
    for (const auto& [settings, says] : cases) {
        try {
            settings.Validate("ComfortSettings.json");
            // Reached only when Validate accepts the bad settings.
            ADD_FAILURE() << says;
        } catch (const std::exception& e) {
            EXPECT_NE(std::string(e.what()).find(says), std::string::npos) << e.what();
        }
    }
}

}  // namespace
}  // namespace busline
