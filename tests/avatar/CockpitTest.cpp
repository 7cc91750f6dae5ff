/*
 * Steps small visual components through simulated frames and compares the pose or light level they
 * leave behind with worked values. The steering tests write an input to the car controller, run
 * the world and read both the stored angle and the wheel's local rotation. The spin and flicker
 * tests need no bus, so each hangs its component on a plain object. Inputs are set before the
 * frames run, because results change only while the world is stepped.
 */
#include <gtest/gtest.h>

#include <set>

#include "AvatarFixture.h"
#include "avatar/LightFlicker.h"
#include "avatar/SteeringWheelRotation.h"
#include "avatar/TyreSpin.h"
#include "render/Light.h"
#include "vehicle/CarController.h"

namespace busline::test {
namespace {

// A bus held still: a kinematic body with a car controller whose steering
// the test writes, and a steering wheel below it.
struct Cockpit : AvatarWorld {
    GameObject& bus = world().Create("Bus");
    GameObject& wheel = world().Create("SteeringWheel", &bus.transform());
    CarController* car = nullptr;
    SteeringWheelRotation* steering = nullptr;

    Cockpit() {
        auto& body = bus.AddComponent<Rigidbody>();
        body.setKinematic(true);
        car = &bus.AddComponent<CarController>();
        wheel.transform().setLocalRotation(QuatFromEulerDegrees({-30, 0, 0}));  // tilted column
        steering = &bus.AddComponent<SteeringWheelRotation>();
        // The references are filled in after AddComponent but before a test runs its first frame.
        steering->steerWheel = wheel.transform();
        steering->RB = body;
    }
};

TEST(SteeringWheelRotation, SettlesAtTenTimesTheStandstillRangeOfTheSteeringInput) {
    const struct {
        float steer;
        float degrees;
    } cases[] = {{1.0f, 320.0f}, {-1.0f, -320.0f}, {0.5f, 160.0f}, {0.0f, 0.0f}};
    for (const auto& c : cases) {
        // A fresh cockpit per case keeps one case from starting at the angle the last one reached.
        Cockpit k;
        k.car->controls.steer = c.steer;
        // At rate 1 the gap left after 12 s is 320 * e^-12, about 0.002 degrees, well inside the
        // 0.05 tolerance.
        k.Run(12.0f);
        EXPECT_NEAR(k.steering->steerWheelAngle, c.degrees, 0.05f) << "steer " << c.steer;
        // The turn is multiplied on the right, so it goes about the wheel's own tilted axis.
        // Swapping the factors would turn it about the parent's up axis.
        const Quat expected = QuatFromEulerDegrees({-30, 0, 0}) * glm::angleAxis(glm::radians(c.degrees), kUp);
        // A quaternion and its negative are the same rotation, so the sign of the dot product is
        // dropped.
        EXPECT_NEAR(std::abs(glm::dot(k.wheel.transform().localRotation(), expected)), 1.0f, 1e-4f);
    }
}

TEST(SteeringWheelRotation, ClosesTheGapSmoothlyAndStopsWhenNotControlled) {
    Cockpit k;
    k.car->controls.steer = 1.0f;
    k.Run(1.0f);
    // About 1 - e^-1 of the way after one second at rate 1.
    EXPECT_NEAR(k.steering->steerWheelAngle, 320.0f * 0.63f, 10.0f);
    k.steering->controlled = false;
    const float held = k.steering->steerWheelAngle;
    k.Run(1.0f);
    EXPECT_FLOAT_EQ(k.steering->steerWheelAngle, held);
}

TEST(TyreSpin, TurnsAboutItsWeightedLocalAxesWhileEnabled) {
    AvatarWorld s;
    GameObject& brush = s.world().Create("Brush");
    auto& spin = brush.AddComponent<TyreSpin>();
    spin.speed = 45.0f;
    spin.x = 1.0f;
    s.Run(1.0f);
    const Vec3 up = brush.transform().up();
    // Turning about local X tips up from +Y towards +Z, so atan2(z, y) is the angle turned: 45
    // degrees/s * weight 1 * 1 s = 45.
    EXPECT_NEAR(glm::degrees(std::atan2(up.z, up.y)), 45.0f, 1.0f);

    spin.setEnabled(false);
    const Quat held = brush.transform().rotation();
    s.Run(0.5f);
    EXPECT_NEAR(std::abs(glm::dot(brush.transform().rotation(), held)), 1.0f, 1e-6f);

    GameObject& still = s.world().Create("Still");
    still.AddComponent<TyreSpin>().speed = 1000.0f;  // all axis weights 0
    s.Run(0.5f);
    EXPECT_NEAR(std::abs(glm::dot(still.transform().rotation(), Quat{1, 0, 0, 0})), 1.0f, 1e-6f);
}

TEST(LightFlicker, StaysWithinItsRangeAndNeverSettles) {
    AvatarWorld s;
    GameObject& lamp = s.world().Create("Lamp");
    auto& light = lamp.AddComponent<Light>();
    auto& flicker = lamp.AddComponent<LightFlicker>();
    // A set keeps distinct values only, so a target held over several frames counts once.
    std::set<float> targets;
    for (int i = 0; i < 120; ++i) {
        s.engine->Tick(kFrame);
        targets.insert(flicker.targetIntensity());
        EXPECT_GE(light.intensity, 0.6f - 1e-5f);
        EXPECT_LE(light.intensity, 1.0f + 1e-5f);
    }
    // A new target about every 0.15 s over two seconds.
    EXPECT_GT(targets.size(), 8u);
}

}  // namespace
}  // namespace busline::test
