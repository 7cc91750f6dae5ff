/*
 * Runs scripted physics scenes twice, each time in a newly built world, and compares the end state
 * byte for byte, so a difference in the last bit of one float is a failure. One scene drives a bus
 * through loose boxes with the same inputs both times. The other drops and removes boxes while
 * they tumble, once alone and once with distant static boxes mixed in. In both, values are
 * gathered in a fixed order after the last step, since the comparison goes by position in the
 * list.
 */
#include "PhysicsTestScenes.h"
#include "ShippedModels.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace busline::test {
namespace {

// Floats are flattened in the order they are added, so two snapshots compare only if both runs add
// the same things in the same order.
struct Snapshot {
    std::vector<float> values;
    std::size_t events = 0;

    void Add(const Vec3& v) { values.insert(values.end(), {v.x, v.y, v.z}); }
    void Add(const Quat& q) { values.insert(values.end(), {q.x, q.y, q.z, q.w}); }
};

// A bus weaving through loose boxes past a trigger, on scripted inputs.
Snapshot Drive20Seconds() {
    PhysicsWorld world;
    AddGround(world, 300.0f, 10.0f);
    AddBox(world, Vec3(0, 2, 60), Vec3(8, 2, 3), Solid{0, true});
    std::vector<BodyId> boxes;
    for (int i = 0; i < 12; ++i) {
        const float x = -6.0f + (i % 4) * 4.0f;
        // Gives three rows of four, at x = -6, -2, 2, 6 and z = 40, 55, 70; the trigger spans z 57
        // to 63, between the second and third rows.
        const float z = 40.0f + (i / 4) * 15.0f;
        boxes.push_back(AddBox(world, Vec3(x, 0.5f, z), Vec3(0.5f), Solid{40}).body);
    }
    const VehicleId id = world.CreateVehicle(CityBusModel(), Pose{});
    Vehicle& bus = world.GetVehicle(id);

    Snapshot s;
    for (int step = 0; step < 20 * 60; ++step) {
        // Time comes from the step index, not from a clock, so both runs compute exactly the same
        // controls.
        const float t = step * kDt;
        VehicleControls c;
        // Full drive until 12 s, then three seconds of coasting, then braking from 15 s to the
        // end.
        c.throttle = t < 12.0f ? 0.8f : 0.0f;
        c.brake = t >= 15.0f ? 0.7f : 0.0f;
        c.steer = 0.4f * std::sin(t * 0.9f);
        bus.SetControls(c);
        s.events += world.Step(kDt).size();
    }
    s.Add(bus.ChassisPose().position);
    s.Add(bus.ChassisPose().rotation);
    s.Add(world.LinearVelocity(bus.Chassis()));
    s.Add(world.AngularVelocity(bus.Chassis()));
    for (int i = 0; i < bus.WheelCount(); ++i) s.Add(bus.Wheel(i).pose.position);
    for (BodyId b : boxes) {
        s.Add(world.Position(b));
        s.Add(world.Rotation(b));
    }
    return s;
}

TEST(Determinism, SameInputsGiveBitIdenticalWorlds) {
    const Snapshot first = Drive20Seconds();
    const Snapshot second = Drive20Seconds();
    ASSERT_EQ(first.values.size(), second.values.size());
    // The size check above must come first, or this could read past the shorter buffer.
    EXPECT_EQ(std::memcmp(first.values.data(), second.values.data(), first.values.size() * sizeof(float)), 0);
    EXPECT_EQ(first.events, second.events);
    EXPECT_GT(first.events, 0u) << "the run should touch something";
}

// Boxes tumbling onto each other while some are taken away and others
// dropped in; with `farStatics`, static boxes far off come and go in between.
std::vector<float> TumbleWithComings(bool farStatics) {
    PhysicsWorld world;
    AddGround(world, 50.0f, 5.0f);
    std::vector<BodyId> boxes, statics;
    auto drop = [&](int i) {
        // The static goes in just before its moving box, at x = 1000 or more, far beyond the 50 m
        // edge of the ground, so it cannot touch the pile.
        if (farStatics) statics.push_back(AddBox(world, Vec3(1000.0f + i * 10.0f, 0.5f, 0), Vec3(0.5f)).body);
        boxes.push_back(AddBox(world, Vec3(0.3f * (i % 3), 0.6f + 1.1f * i, 0.2f * (i % 2)), Vec3(0.5f), Solid{10}).body);
    };
    for (int i = 0; i < 8; ++i) drop(i);
    for (int step = 0; step < 240; ++step) {
        world.Step(kDt);
        // True at steps 20, 60, 100, 140, 180 and 220. Each time one box goes and one comes, so
        // the count stays at eight.
        if (step % 40 == 20 && boxes.size() > 3) {
            world.RemoveBody(boxes[1]);
            boxes.erase(boxes.begin() + 1);
            // A static taken out while moving bodies are the newest objects.
            if (farStatics && !statics.empty()) {
                world.RemoveBody(statics.front());
                statics.erase(statics.begin());
            }
            drop(8 + step / 40);
        }
    }
    std::vector<float> values;
    for (BodyId b : boxes) {
        const Vec3 p = world.Position(b);
        const Quat q = world.Rotation(b);
        values.insert(values.end(), {p.x, p.y, p.z, q.x, q.y, q.z, q.w});
    }
    return values;
}

TEST(Determinism, StaticsComingAndGoingDoNotChangeTheMovingBodies) {
    const std::vector<float> alone = TumbleWithComings(false);
    const std::vector<float> withStatics = TumbleWithComings(true);
    ASSERT_EQ(alone.size(), withStatics.size());
    EXPECT_EQ(std::memcmp(alone.data(), withStatics.data(), alone.size() * sizeof(float)), 0);
}

}  // namespace
}  // namespace busline::test
