/*
 * Drives bus models through a simulated world on a flat mesh road and compares the motion with
 * plain ranges or with figures worked out from the model. Driving owns the world, the road and one
 * vehicle: it sets the controls, advances the world one step, and only then lets a callback or the
 * caller read the result. SteadyTurn builds on its speed control and gathers turning figures step
 * by step. The parameterised tests put three models through the same drives, while the CityBus
 * fixture checks finer behaviour on one. Each test makes its own Driving, so no motion carries
 * over between tests.
 */
#include "PhysicsTestScenes.h"
#include "ShippedModels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <iostream>

namespace busline::test {
namespace {

// Converts seconds to steps and back. It has to agree with kDt, the step the world is advanced by,
// or the durations asked for would differ from simulated time.
constexpr float kStepsPerSecond = 60.0f;

// A vehicle on a flat 800 m triangle-mesh road of 10 m cells.
class Driving {
public:
    // 400 m is the reach to each side of the middle, and 10 m the cell size. The road is made in
    // the initialiser list, which works because world is declared before it.
    explicit Driving(const VehicleModel& model) : road_(AddGround(world, 400.0f, 10.0f)) {
        id_ = world.CreateVehicle(model, Pose{});
        // Sixty steps with the brake on keep the vehicle from rolling while the springs come to
        // rest, so callers start from a settled, standing vehicle.
        Run(VehicleControls{.brake = 1.0f}, 1.0f);  // settle on the springs
    }

    Vehicle& Car() { return world.GetVehicle(id_); }
    ColliderId Road() const { return road_.collider; }
    Vec3 Position() { return Car().ChassisPose().position; }
    Vec3 Velocity() { return world.LinearVelocity(Car().Chassis()); }
    Vec3 Forward() { return Car().ChassisPose().rotation * kForward; }

    // The events belong to this one step. Run and Cruise drop them, so a test that looks for
    // contacts has to step through here itself.
    std::vector<ContactEvent> StepWith(const VehicleControls& controls) {
        Car().SetControls(controls);
        return world.Step(kDt);
    }

    // Runs with fixed controls; `each` sees every step.
    void Run(const VehicleControls& controls, float seconds, const std::function<void()>& each = {}) {
        // Rounding keeps a product that lands just under a whole number from losing a step: 0.25 s
        // gives 15 steps.
        for (int i = 0; i < static_cast<int>(std::lround(seconds * kStepsPerSecond)); ++i) {
            StepWith(controls);
            if (each) each();
        }
    }

    // Throttle and brake by speed error, steering fixed.
    void Cruise(float kmh, float steer, float seconds, const std::function<void()>& each = {}) {
        for (int i = 0; i < static_cast<int>(std::lround(seconds * kStepsPerSecond)); ++i) {
            // A proportional controller: 2 km/h too slow gives 0.6 throttle, 5 km/h too fast gives
            // 0.5 brake. The two terms have opposite signs, so they are never both on, and the
            // clamps keep them within the range SetControls accepts.
            const float error = kmh - Car().SpeedKmh();
            VehicleControls c;
            c.throttle = std::clamp(error * 0.3f, 0.0f, 1.0f);
            c.brake = std::clamp(-error * 0.1f, 0.0f, 1.0f);
            c.steer = steer;
            Car().SetControls(c);
            world.Step(kDt);
            if (each) each();
        }
    }

    // Distance from the moment the brake goes on at `kmh` until standstill.
    float BrakingDistanceFrom(float kmh) {
        // At most a minute of full throttle. The cap ends the loop for a vehicle that never gets
        // to the speed asked for.
        for (int i = 0; i < 60 * 60 && Car().SpeedKmh() < kmh; ++i) StepWith(VehicleControls{.throttle = 1.0f});
        float distance = 0.0f;
        Vec3 last = Position();
        // Stops after 20 s at the latest, so a caller has to check the final speed to know that
        // the vehicle really stood still.
        for (int i = 0; i < 60 * 20 && Car().AbsoluteSpeedKmh() > 0.1f; ++i) {
            StepWith(VehicleControls{.brake = 1.0f});
            // Adding up the step lengths measures the path driven, which on a curve is longer than
            // the straight line from start to end.
            distance += glm::length(Position() - last);
            last = Position();
        }
        return distance;
    }

    // Distance from letting go of the throttle at `kmh` until standstill, and the seconds it took.
    std::pair<float, float> CoastingFrom(float kmh) {
        for (int i = 0; i < 60 * 60 && Car().SpeedKmh() < kmh; ++i) StepWith(VehicleControls{.throttle = 1.0f});
        float distance = 0.0f;
        int steps = 0;
        Vec3 last = Position();
        // The counter lives outside the loop because it becomes the elapsed time: 1800 steps are
        // 30 s. The limit is 120 s, as coasting takes far longer than braking.
        for (; steps < 60 * 120 && Car().AbsoluteSpeedKmh() > 0.5f; ++steps) {
            StepWith(VehicleControls{});
            distance += glm::length(Position() - last);
            last = Position();
        }
        return {distance, static_cast<float>(steps) / kStepsPerSecond};
    }

    // Declared before road_ and id_ because members are built in declaration order and both are
    // created inside this world.
    PhysicsWorld world;

private:
    Placed road_;
    VehicleId id_;
};

struct TurnResult {
    // Cosine of the largest tilt from upright. It starts at 1, the highest value two unit vectors
    // can give, so the first sample can only keep or lower it.
    float minUpDot = 1.0f;
    float meanRadius = 0.0f;    // of the path of the unsteered axles' middle
    float radiusSpread = 0.0f;  // (max - min) / mean
    float maxSlip = 0.0f;       // sideways over total speed there, where a rolling tyre has none
    float meanYawRate = 0.0f;   // + turns from +Z towards +X
};

// Middle of the unsteered wheels, in the vehicle frame.
Vec3 RearReference(const VehicleModel& m) {
    // Averages the wheel positions, so left and right cancel out and several unsteered axles give
    // the point midway. The model needs at least one unsteered wheel, or the count is zero and the
    // result is not a number.
    Vec3 sum(0.0f);
    int count = 0;
    for (const WheelSpec& w : m.wheels) {
        if (w.steered) continue;
        sum += w.position;
        ++count;
    }
    return sum / static_cast<float>(count);
}

// A steady turn: settle for 5 s, then measure for 10 s.
TurnResult SteadyTurn(Driving& d, float kmh, float steer) {
    // Nothing is sampled here: speeding up and winding on the steering would widen the spread of
    // radii.
    d.Cruise(kmh, steer, 5.0f);
    TurnResult r;
    float minRadius = 1e9f, maxRadius = 0.0f, radiusSum = 0.0f, yawSum = 0.0f;
    int samples = 0;
    const Vec3 reference = RearReference(d.Car().Model());
    d.Cruise(kmh, steer, 10.0f, [&] {
        const Pose pose = d.Car().ChassisPose();
        const Vec3 omega = d.world.AngularVelocity(d.Car().Chassis());
        // The linear velocity belongs to the body's own position, so the lever arm below starts
        // there and not at the origin of the vehicle frame.
        const Vec3 centre = d.world.Position(d.Car().Chassis());
        const Vec3 rear = pose.position + pose.rotation * reference;
        // Velocity of a point on a rigid body: that of the body plus spin crossed with the offset.
        // The rear point is used because tyres that roll without slipping have no sideways speed
        // there.
        const Vec3 v = d.Velocity() + glm::cross(omega, rear - centre);
        // Radius is speed over yaw rate: 8 m/s at 0.4 rad/s is a 20 m circle. It needs a vehicle
        // that is turning, since a yaw rate of zero gives infinity.
        const float radius = glm::length(v) / std::abs(omega.y);
        minRadius = std::min(minRadius, radius);
        maxRadius = std::max(maxRadius, radius);
        radiusSum += radius;
        yawSum += omega.y;
        ++samples;
        r.minUpDot = std::min(r.minUpDot, glm::dot(pose.rotation * kUp, kUp));
        // The share of the speed that points sideways: 0.3 m/s across at 10 m/s is 0.03. The
        // division needs a moving vehicle.
        r.maxSlip = std::max(r.maxSlip, std::abs(glm::dot(v, pose.rotation * kRight)) / glm::length(v));
    });
    r.meanRadius = radiusSum / samples;
    // With radii from 19 to 21 m around a mean of 20 m the spread is 0.1. One odd sample is enough
    // to widen it, which a mean would hide.
    r.radiusSpread = (maxRadius - minRadius) / r.meanRadius;
    r.meanYawRate = yawSum / samples;
    return r;
}

struct ModelCase {
    const char* name;
    // A function and not a finished model, so each test builds its own.
    VehicleModel (*make)();
    float minKmhAfter10s, maxKmhAfter10s;
    // GoogleTest finds this through the argument's type and prints the name in failure messages
    // instead of raw bytes.
    friend void PrintTo(const ModelCase& c, std::ostream* os) { *os << c.name; }
};

class EveryModel : public testing::TestWithParam<ModelCase> {};

TEST_P(EveryModel, FullThrottleForTenSecondsReachesBelievableSpeed) {
    Driving d(GetParam().make());
    int topGear = 0;
    float topRpm = 0.0f;
    // Gear and revs are kept as peaks because the revs fall at an upshift, so the last step alone
    // could hide an overrun.
    d.Run(VehicleControls{.throttle = 1.0f}, 10.0f, [&] {
        topGear = std::max(topGear, d.Car().Gear());
        topRpm = std::max(topRpm, d.Car().EngineRpm());
    });
    const float kmh = d.Car().SpeedKmh();
    std::cout << "[ figures  ] " << GetParam().name << " 0-10 s: " << kmh << " km/h, gear " << topGear << "\n";
    EXPECT_GT(kmh, GetParam().minKmhAfter10s);
    EXPECT_LT(kmh, GetParam().maxKmhAfter10s);
    EXPECT_GE(topGear, 3) << "the gearbox never shifted up";
    EXPECT_LE(topRpm, d.Car().Model().engine.maxRpm);
    // With no steering the vehicle starts at the origin facing +Z, so x is the drift to the side.
    EXPECT_NEAR(d.Position().x, 0.0f, 0.5f) << "pulled to one side";
}

TEST_P(EveryModel, FullBrakeFromFiftyStopsInBelievableDistance) {
    Driving d(GetParam().make());
    const float distance = d.BrakingDistanceFrom(50.0f);
    std::cout << "[ figures  ] " << GetParam().name << " 50-0 km/h: " << distance << " m\n";
    // From 50 km/h, or 13.9 m/s, 12 m means slowing at about 8 m/s² and 30 m at about 3.2 m/s².
    EXPECT_GT(distance, 12.0f);
    EXPECT_LT(distance, 30.0f);
    // Shows that the measurement ended at standstill and not at its time limit.
    EXPECT_LT(d.Car().AbsoluteSpeedKmh(), 0.1f);
}

TEST_P(EveryModel, OffTheThrottleFromFiftyTheEngineBrakesItToAStopInABlockOrTwo) {
    Driving d(GetParam().make());
    const auto [distance, seconds] = d.CoastingFrom(50.0f);
    std::cout << "[ figures  ] " << GetParam().name << " coasting 50-0 km/h: " << distance << " m in " << seconds << " s\n";
    // These bounds mean an average slowing of roughly 0.5 to 1 m/s², far gentler than the brakes.
    EXPECT_GT(distance, 100.0f);
    EXPECT_LT(distance, 200.0f);
    EXPECT_LT(d.Car().AbsoluteSpeedKmh(), 0.5f);
}

TEST_P(EveryModel, SteadyTurnAtThirtyNeitherFlipsNorSlides) {
    Driving d(GetParam().make());
    const TurnResult r = SteadyTurn(d, 30.0f, 0.6f);
    std::cout << "[ figures  ] " << GetParam().name << " turn at 30 km/h: radius " << r.meanRadius
              << " m, spread " << r.radiusSpread * 100.0f << " %, max slip " << r.maxSlip * 100.0f
              << " %, min up " << r.minUpDot << "\n";
    // Checked because the other figures only mean something if the speed was held at 30 km/h.
    EXPECT_NEAR(d.Car().SpeedKmh(), 30.0f, 2.0f);
    // A cosine of 0.98 is a tilt of about 11 degrees.
    EXPECT_GT(r.minUpDot, 0.98f) << "rolled too far";
    EXPECT_LT(r.radiusSpread, 0.05f) << "the turn is not steady";
    EXPECT_LT(r.maxSlip, 0.05f) << "sliding sideways";
    EXPECT_GT(r.meanRadius, 10.0f);
    EXPECT_LT(r.meanRadius, 60.0f);
}

TEST_P(EveryModel, FullLockAtSixtySlidesWideButStaysUpright) {
    Driving d(GetParam().make());
    d.Cruise(60.0f, 0.0f, 20.0f);
    float minUp = 1.0f;
    d.Cruise(60.0f, 1.0f, 6.0f, [&] {
        minUp = std::min(minUp, glm::dot(d.Car().ChassisPose().rotation * kUp, kUp));
        // ASSERT_TRUE leaves only this callback, not the drive, so a lifted wheel is reported
        // again at each later step where it is still off the ground.
        for (int i = 0; i < d.Car().WheelCount(); ++i) ASSERT_TRUE(d.Car().Wheel(i).inContact) << "wheel " << i;
    });
    EXPECT_GT(minUp, 0.99f);
}

// The last argument turns the case name into the end of the test name, so the names must be unique
// and hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Models, EveryModel,
                         testing::Values(ModelCase{"CityBus", CityBusModel, 40.0f, 65.0f},
                                         ModelCase{"Coach", CoachModel, 45.0f, 75.0f},
                                         ModelCase{"Minibus", MinibusModel, 55.0f, 90.0f}),
                         [](const auto& info) { return info.param.name; });

// GoogleTest builds a new fixture for each test, so each one begins with a freshly settled bus.
class CityBus : public testing::Test {
protected:
    Driving d{CityBusModel()};
};

TEST_F(CityBus, RestsAtRideHeightOnAllWheels) {
    EXPECT_NEAR(d.Position().y, 0.0f, 0.05f) << "the vehicle frame sits on the ground";
    const VehicleModel& m = d.Car().Model();
    // Spring compression when the wheels share the weight equally: 12000 kg on 4 springs of 200000
    // N/m at 9.81 m/s² gives about 0.15 m. The tolerance below leaves room for axles that carry
    // different loads.
    const float sag = m.massKg * kGravity / (m.wheels.size() * m.suspensionStiffness);
    for (int i = 0; i < d.Car().WheelCount(); ++i) {
        const WheelState& w = d.Car().Wheel(i);
        EXPECT_TRUE(w.inContact) << "wheel " << i;
        EXPECT_EQ(w.ground, d.Road()) << "wheel " << i;
        EXPECT_NEAR(w.compression, sag, 0.05f) << "wheel " << i;
        // The road is at y = 0, so a wheel that neither sinks in nor floats has its centre one
        // radius up.
        EXPECT_NEAR(w.pose.position.y, m.wheelRadius, 0.05f) << "wheel " << i;
        EXPECT_NEAR(w.contactPoint.y, 0.0f, 1e-3f) << "wheel " << i;
    }
}

TEST_F(CityBus, TurnsRightForPositiveSteerWithAckermannFrontWheels) {
    const TurnResult r = SteadyTurn(d, 20.0f, 0.5f);
    EXPECT_GT(r.meanYawRate, 0.1f) << "steer + must turn towards +X";
    const WheelState* left = nullptr;
    const WheelState* right = nullptr;
    for (int i = 0; i < d.Car().WheelCount(); ++i) {
        const WheelSpec& spec = d.Car().Model().wheels[i];
        // The conditional picks which pointer to assign. Positive x is the right side, and a side
        // without a steered wheel stays null, which the assertion below catches before the
        // pointers are used.
        if (spec.steered) (spec.position.x > 0 ? right : left) = &d.Car().Wheel(i);
    }
    ASSERT_TRUE(left && right);
    EXPECT_GT(left->steerAngle, 0.0f);
    // In a right turn the right wheel follows the smaller circle, so it needs the larger angle.
    EXPECT_GT(right->steerAngle, left->steerAngle) << "the inner wheel turns further";
}

TEST_F(CityBus, SteeringFollowsInputAtTheSteeringSpeedAndLockShrinksWithSpeed) {
    const VehicleModel& m = d.Car().Model();
    d.Run(VehicleControls{.steer = 1.0f}, 0.25f);
    // The angle reached if the wheels turn at a constant rate and are still short of the lock: 40
    // degrees per second gives 10 degrees, or 0.17 rad.
    const float quarterSecond = glm::radians(m.steeringSpeedDegPerSec) * 0.25f;
    const WheelState& front = d.Car().Wheel(0);
    EXPECT_NEAR(front.steerAngle, quarterSecond, 0.05f);  // Ackermann shifts it a little
    d.Run(VehicleControls{.steer = 1.0f}, 2.0f);
    const float standingLock = d.Car().Wheel(0).steerAngle;

    // A second vehicle in its own world, brought up to speed with straight wheels before full
    // steering is applied.
    Driving fast(CityBusModel());
    fast.Cruise(60.0f, 0.0f, 12.0f);
    fast.Cruise(60.0f, 1.0f, 0.5f);
    EXPECT_LT(fast.Car().Wheel(0).steerAngle, standingLock * 0.5f);
}

TEST_F(CityBus, ReportedSpeedIsVelocityAlongChassisForward) {
    auto check = [&] {
        // Metres per second times 3.6 is km/h. While steering, part of the velocity can point
        // sideways, so this projection may be smaller than the total speed checked next.
        const float projected = glm::dot(d.Velocity(), d.Forward()) * 3.6f;
        ASSERT_NEAR(d.Car().SpeedKmh(), projected, 1e-3f);
        ASSERT_NEAR(d.Car().AbsoluteSpeedKmh(), glm::length(d.Velocity()) * 3.6f, 1e-3f);
    };
    d.Run(VehicleControls{.throttle = 1.0f, .steer = 0.3f}, 4.0f, check);
    d.Run(VehicleControls{.brake = 1.0f}, 4.0f, check);
    // Reverse makes the projection negative, which tells a signed speed from a plain magnitude.
    d.Run(VehicleControls{.throttle = 1.0f, .gear = -1}, 4.0f, check);
}

TEST_F(CityBus, ReverseGearMovesBackwards) {
    const Vec3 start = d.Position();
    d.Run(VehicleControls{.throttle = 0.6f, .gear = -1}, 4.0f);
    EXPECT_EQ(d.Car().Gear(), -1);
    EXPECT_LT(d.Car().SpeedKmh(), -5.0f);
    // Projecting the displacement on the starting direction gives signed travel, so rolling
    // forwards could not pass as distance covered.
    EXPECT_LT(glm::dot(d.Position() - start, kForward), -3.0f);
}

TEST_F(CityBus, NoDriveWithEngineOffOrInNeutral) {
    const Vec3 start = d.Position();
    d.Car().SetEngineRunning(false);
    d.Run(VehicleControls{.throttle = 1.0f}, 5.0f);
    EXPECT_EQ(d.Car().EngineRpm(), 0.0f);
    d.Car().SetEngineRunning(true);
    d.Run(VehicleControls{.throttle = 1.0f, .gear = 0}, 5.0f);
    // Revs above idle show that the throttle does reach the engine, so it is neutral that keeps
    // the bus still.
    EXPECT_GT(d.Car().EngineRpm(), d.Car().Model().engine.idleRpm);
    // Measured from before both phases, so they share one 5 cm allowance.
    EXPECT_LT(glm::length(d.Position() - start), 0.05f);
    EXPECT_LT(d.Car().AbsoluteSpeedKmh(), 0.2f);
}

TEST_F(CityBus, FrozenBusHoldsItsPoseUntilReleased) {
    d.Run(VehicleControls{.throttle = 1.0f}, 3.0f);
    d.Run(VehicleControls{.brake = 1.0f}, 4.0f);
    d.Car().SetFrozen(true);
    const Pose frozen = d.Car().ChassisPose();
    d.Run(VehicleControls{.throttle = 1.0f, .steer = 1.0f}, 5.0f);
    const Pose held = d.Car().ChassisPose();
    // Compares the bytes, so even a drift in the last bit over 300 steps of full throttle fails.
    EXPECT_EQ(std::memcmp(&frozen, &held, sizeof(Pose)), 0);
    EXPECT_TRUE(d.world.IsKinematic(d.Car().Chassis()));

    d.Car().SetFrozen(false);
    d.Run(VehicleControls{.throttle = 1.0f}, 3.0f);
    EXPECT_GT(d.Car().SpeedKmh(), 10.0f);
}

TEST_F(CityBus, FrozenWheelsStayWithTheBodyWhenItIsPutAtTheStop) {
    d.Run(VehicleControls{.throttle = 1.0f}, 3.0f);
    d.Car().SetFrozen(true);
    auto local = [&](int i) {
        const Pose frame = d.Car().ChassisPose();
        // Undoing the frame's rotation and position gives the wheel's place relative to the bus,
        // which stays the same however the bus as a whole is moved.
        return glm::inverse(frame.rotation) * (d.Car().Wheel(i).pose.position - frame.position);
    };
    std::vector<Vec3> before;
    for (int i = 0; i < d.Car().WheelCount(); ++i) before.push_back(local(i));
    // The stop snaps the frozen bus a few metres on and turns it, as parking does.
    Pose body{d.world.Position(d.Car().Chassis()), d.world.Rotation(d.Car().Chassis())};
    body.position += Vec3(3.0f, 0.0f, 4.0f);
    // Multiplying on the left turns the body about the world's vertical axis, and the position is
    // set apart from it, so the bus turns on the spot.
    body.rotation = QuatFromEulerDegrees({0.0f, 20.0f, 0.0f}) * body.rotation;
    d.world.SetPose(d.Car().Chassis(), body);
    // The wheel poses are compared only after some steps, which give the vehicle the chance to
    // follow its moved body.
    d.Run(VehicleControls{}, 0.5f);
    for (int i = 0; i < d.Car().WheelCount(); ++i) EXPECT_LT(glm::length(local(i) - before[static_cast<size_t>(i)]), 0.01f) << "wheel " << i;
}

TEST_F(CityBus, ResetPlacesItAtRestWhereAsked) {
    d.Run(VehicleControls{.throttle = 1.0f, .steer = 0.5f}, 6.0f);
    const Pose target{Vec3(50, 0, -30), QuatFromEulerDegrees(Vec3(0, 90, 0))};
    d.Car().Reset(target);
    // Read before any step, so the reset itself has to clear the velocity.
    EXPECT_EQ(d.Car().AbsoluteSpeedKmh(), 0.0f);
    EXPECT_LT(glm::length(d.Car().ChassisPose().position - target.position), 1e-4f);
    d.Run(VehicleControls{}, 3.0f);
    const Pose settled = d.Car().ChassisPose();
    EXPECT_LT(glm::length(settled.position - target.position), 0.06f) << "dropped or rolled after the reset";
    // A quaternion and its negative are the same rotation, hence the absolute value. 0.9999 allows
    // about 1.6 degrees in total.
    EXPECT_GT(std::abs(glm::dot(settled.rotation, target.rotation)), 0.9999f);
}

TEST_F(CityBus, WheelsSpinWhileRollingAndStayInOneTurn) {
    const float before = d.Car().Wheel(2).spinAngle;
    d.Run(VehicleControls{.throttle = 1.0f}, 10.0f, [&] {
        const float spin = d.Car().Wheel(2).spinAngle;
        ASSERT_GE(spin, 0.0f);
        // Just above two pi. At 10 m/s a wheel of 0.5 m radius turns about three times a second,
        // so an angle that is not wrapped passes this quickly.
        ASSERT_LT(spin, 6.2832f);
    });
    EXPECT_NE(d.Car().Wheel(2).spinAngle, before);
}

TEST_F(CityBus, BadControlsAreRejected) {
    EXPECT_THROW(d.Car().SetControls(VehicleControls{.throttle = 1.5f}), std::invalid_argument);
    // Comparisons such as below-minimum or above-maximum are false for NaN, so a range check built
    // from them alone would let it through.
    EXPECT_THROW(d.Car().SetControls(VehicleControls{.steer = std::nanf("")}), std::invalid_argument);
    EXPECT_THROW(d.Car().SetControls(VehicleControls{.gear = 2}), std::invalid_argument);
    EXPECT_THROW(d.Car().Wheel(4), std::invalid_argument);
    EXPECT_THROW(d.world.RemoveBody(d.Car().Chassis()), std::invalid_argument);
}

TEST_F(CityBus, ChassisCollidesAndReportsContacts) {
    // Centre and half extents: the near face is at z = 24.5, across the path of a bus driving
    // straight.
    const Placed wall = AddBox(d.world, Vec3(0, 2, 25), Vec3(5, 2, 0.5f));
    int enters = 0;
    for (int i = 0; i < 60 * 12; ++i) {
        for (const ContactEvent& e : d.StepWith(VehicleControls{.throttle = 0.5f})) {
            // Either body may come first in the event, so both orders count.
            const bool chassisAndWall = (e.bodyA == wall.body && e.bodyB == d.Car().Chassis()) ||
                                        (e.bodyB == wall.body && e.bodyA == d.Car().Chassis());
            enters += chassisAndWall && e.kind == ContactKind::Enter ? 1 : 0;
        }
    }
    EXPECT_GE(enters, 1);
    // Position plus half length is the front of the bus. The limit lets it press 0.1 m into the
    // face.
    EXPECT_LT(d.Position().z + d.Car().Model().chassisHalfExtents.z, 24.6f) << "drove into the wall";
}

// The wheels see what lies under them now: statics placed, moved or taken
// away after they settled, bodies that move, and all the way along a drive.
std::vector<ColliderId> Grounds(Vehicle& car) {
    std::vector<ColliderId> grounds;
    // A wheel in the air gives Invalid whatever its ground field holds, so one vector comparison
    // checks both contact and collider for all wheels.
    for (int i = 0; i < car.WheelCount(); ++i) grounds.push_back(car.Wheel(i).inContact ? car.Wheel(i).ground : ColliderId::Invalid);
    return grounds;
}

TEST_F(CityBus, WheelsSeeStaticsPlacedMovedAndTakenAwayUnderThem) {
    // The top is at 0.1 m, so the plate appears around the bottoms of wheels that already stand on
    // the road.
    const Placed plate = AddBox(d.world, Vec3(0, 0.05f, 0), Vec3(4, 0.05f, 10));
    d.Run(VehicleControls{.brake = 1.0f}, 0.5f);
    EXPECT_EQ(Grounds(d.Car()), std::vector<ColliderId>(d.Car().WheelCount(), plate.collider)) << "placed";

    d.world.SetPosition(plate.body, Vec3(50, 0.05f, 0));
    d.Run(VehicleControls{.brake = 1.0f}, 0.5f);
    EXPECT_EQ(Grounds(d.Car()), std::vector<ColliderId>(d.Car().WheelCount(), d.Road())) << "moved away";

    d.world.SetColliderEnabled(d.Road(), false);
    // A single step, so the wheels must notice the missing road at once and not after a delay.
    d.StepWith(VehicleControls{.brake = 1.0f});
    EXPECT_EQ(Grounds(d.Car()), std::vector<ColliderId>(d.Car().WheelCount(), ColliderId::Invalid)) << "taken away";
}

TEST_F(CityBus, WheelsStandOnAKinematicPlatformThatSlidesInUnderThem) {
    BodyDesc desc;
    desc.mass = 1000.0f;
    desc.kinematic = true;
    desc.position = Vec3(30, 0.1f, 0);
    const BodyId platform = d.world.CreateBody(desc);
    ColliderDesc box;
    box.shape = BoxShape{Vec3(4, 0.1f, 10)};
    const ColliderId top = d.world.AddCollider(platform, box);
    // Moves 0.5 m per step, 30 m/s, from well clear of the bus. Halves are exact in floating
    // point, so the last position is exactly 0.
    for (float x = 30.0f; x >= 0.0f; x -= 0.5f) {
        d.world.SetPosition(platform, Vec3(x, 0.1f, 0));
        d.StepWith(VehicleControls{.brake = 1.0f});
    }
    d.Run(VehicleControls{.brake = 1.0f}, 0.5f);
    EXPECT_EQ(Grounds(d.Car()), std::vector<ColliderId>(d.Car().WheelCount(), top));
}

TEST_F(CityBus, WheelsFindEachTileOfAStripAllAlongALongDrive) {
    // 2 m tiles a little above the road mesh: a wheel that missed one would land on the road.
    std::vector<ColliderId> tiles;
    // Each tile spans z to z + 2, so they join without gaps. The cruise covers about 250 m, which
    // ends before the strip does.
    for (float z = -12.0f; z < 320.0f; z += 2.0f) tiles.push_back(AddBox(d.world, Vec3(0, 0.05f, z + 1.0f), Vec3(3, 0.05f, 1)).collider);
    int steps = 0;
    d.Cruise(60.0f, 0.0f, 15.0f, [&] {
        ++steps;
        for (ColliderId ground : Grounds(d.Car())) {
            // At 60 km/h a wheel moves about 0.28 m per step and meets a tile for some seven
            // steps. Invalid is not in the list either, so a wheel in the air fails too.
            ASSERT_NE(std::find(tiles.begin(), tiles.end(), ground), tiles.end()) << "step " << steps << " at z " << d.Position().z;
        }
    });
    // Without this, a bus that hardly moved would pass on its first few tiles.
    EXPECT_GT(d.Position().z, 150.0f);
}

}  // namespace
}  // namespace busline::test
