/*
 * Checks how PhysicsWorld treats single bodies: kinematic switching, teleports, force modes,
 * rotation freeze, sleeping and refused input. Every test makes its own PhysicsWorld, so nothing
 * carries over from one test to the next. The usual path is to place bodies through the scene
 * helpers, change something, call Step or Steps, then read positions and velocities back. Three
 * parameterised suites take their cases from tables whose entries hold either numbers or a
 * function that acts on the world. The step counts matter, because thresholds are worked out from
 * the time simulated, with 60 steps making one second.
 */
#include "PhysicsTestScenes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <ostream>
#include <stdexcept>

namespace busline::test {
namespace {

// Compares the raw bytes, which is stricter than ==: 0.0 and -0.0 count as different, and a drift
// in the last bit shows.
bool SameBits(const Vec3& a, const Vec3& b) { return std::memcmp(&a, &b, sizeof(Vec3)) == 0; }
bool SameBits(const Quat& a, const Quat& b) { return std::memcmp(&a, &b, sizeof(Quat)) == 0; }

// Makes a kinematic body with a cube of half extent 1, so its faces lie one metre from the
// position. The 50 kg only come into play once a test turns kinematic off.
BodyId Kinematic(PhysicsWorld& world, const Vec3& position, const Quat& rotation) {
    BodyDesc desc;
    desc.mass = 50.0f;
    desc.kinematic = true;
    desc.position = position;
    desc.rotation = rotation;
    const BodyId body = world.CreateBody(desc);
    ColliderDesc box;
    box.shape = BoxShape{Vec3(1.0f)};
    world.AddCollider(body, box);
    return body;
}

// The wall's near face is at x = 1.1 + 1 = 2.1 and the pusher's at 3.2 - 0.5 = 2.7, so the pusher
// crosses a 0.6 m gap and then leans on the wall for the rest of the ten seconds. The quarter turn
// about Y leaves the cube lined up with the axes.
TEST(Bodies, KinematicBodyHoldsItsPoseBitForBitWhilePushed) {
    PhysicsWorld world;
    AddBox(world, Vec3(0, -0.5f, 0), Vec3(20, 0.5f, 20));
    const Vec3 put(1.1f, 1.003f, -0.7f);
    const BodyId wall = Kinematic(world, put, QuatFromEulerDegrees(Vec3(0, 90, 0)));
    const Placed pusher = AddBox(world, Vec3(3.2f, 0.5f, -0.7f), Vec3(0.5f), Solid{200});
    ASSERT_TRUE(SameBits(world.Position(wall), put));
    // The later comparison uses the rotation as the world reports it, not the quaternion passed
    // in, so rounding at creation does not count as movement.
    const Quat placed = world.Rotation(wall);

    for (int i = 0; i < 600; ++i) {
        // Applied again before each step, so that the push lasts through the whole run and not
        // just its first step.
        world.AddForce(pusher.body, Vec3(-4000, 0, 0));
        world.Step(kDt);
    }
    EXPECT_TRUE(SameBits(world.Position(wall), put));
    EXPECT_TRUE(SameBits(world.Rotation(wall), placed));
    EXPECT_EQ(world.LinearVelocity(wall), Vec3(0.0f));
    // Resting against the wall puts the pusher's centre near 2.1 + 0.5 = 2.6; below 1.5 it would
    // be more than a metre inside.
    EXPECT_GT(world.Position(pusher.body).x, 1.5f) << "the pusher went through the wall";

    // The same push moves it once it is simulated: the push was real.
    world.SetKinematic(wall, false);
    for (int i = 0; i < 60; ++i) {
        world.AddForce(pusher.body, Vec3(-4000, 0, 0));
        world.Step(kDt);
    }
    EXPECT_LT(world.Position(wall).x, put.x - 0.1f);
}

// The box falls for half a second, is held for half a second, then falls again. The last check
// expects half a second's worth of gravity; had the speed from the first fall come back, it would
// be about twice that.
TEST(Bodies, SwitchingKinematicStopsAndRestoresGravity) {
    PhysicsWorld world;
    const Placed box = AddBox(world, Vec3(0, 50, 0), Vec3(0.5f), Solid{10});
    Steps(world, 30);
    world.SetKinematic(box.body, true);
    const Vec3 held = world.Position(box.body);
    // Read with no step in between: the switch itself must clear the velocity.
    EXPECT_EQ(world.LinearVelocity(box.body), Vec3(0.0f));
    Steps(world, 30);
    EXPECT_EQ(world.Position(box.body), held);

    world.SetKinematic(box.body, false);
    Steps(world, 30);
    EXPECT_NEAR(world.LinearVelocity(box.body).y, -kGravity * 0.5f, 0.1f);
}

// If velocity were derived from the change of pose, 30 m in one step of 1/60 s would show up as
// 1800 m/s and fling whatever the body touched.
TEST(Bodies, TeleportingAKinematicBodyGivesItNoVelocity) {
    PhysicsWorld world;
    const BodyId body = Kinematic(world, Vec3(0), Quat(1, 0, 0, 0));
    world.Step(kDt);
    world.SetPosition(body, Vec3(30, 0, 0));
    world.Step(kDt);
    EXPECT_EQ(world.LinearVelocity(body), Vec3(0.0f));
    EXPECT_EQ(world.Position(body), Vec3(30, 0, 0));
}

TEST(Bodies, TeleportWakesASleepingBody) {
    PhysicsWorld world;
    AddBox(world, Vec3(0, -0.5f, 0), Vec3(5, 0.5f, 5));
    const Placed box = AddBox(world, Vec3(0, 0.5f, 0), Vec3(0.5f), Solid{10});
    Steps(world, 300);  // long enough to fall asleep
    // x = 20 is well beyond the ground's edge at x = 5, so nothing holds the box there. Half a
    // second of free fall takes it about 1.2 m down from y = 10, under the limit of 9; a box still
    // asleep would stay at 10.
    world.SetPosition(box.body, Vec3(20, 10, 0));
    Steps(world, 30);
    EXPECT_LT(world.Position(box.body).y, 9.0f);
}

struct ForceCase {
    const char* name;
    ForceMode mode;
    float amount;         // along +X on a 2 kg body
    float velocityAfter;  // +X velocity after one step
    // GoogleTest finds this by argument lookup and prints the case name in place of the struct's
    // bytes.
    friend void PrintTo(const ForceCase& c, std::ostream* os) { *os << c.name; }
};

class BodyForces : public testing::TestWithParam<ForceCase> {};

// Gravity acts on the ball too, so only the X component is compared. The force goes in without a
// position and must act through the centre, hence no spin.
TEST_P(BodyForces, ChangeVelocityByMode) {
    const ForceCase& c = GetParam();
    PhysicsWorld world;
    const Placed ball = AddSphere(world, Vec3(0, 100, 0), 0.5f, Solid{2});
    world.AddForce(ball.body, Vec3(c.amount, 0, 0), c.mode);
    world.Step(kDt);
    EXPECT_NEAR(world.LinearVelocity(ball.body).x, c.velocityAfter, 1e-4f);
    EXPECT_NEAR(glm::length(world.AngularVelocity(ball.body)), 0.0f, 1e-6f);
}

// For the 2 kg body, Force gives 120 / 2 * 1/60 = 1 m/s, Impulse gives 10 / 2 = 5 m/s with no time
// factor, and VelocityChange gives its 3 m/s whatever the mass.
INSTANTIATE_TEST_SUITE_P(Modes, BodyForces,
                         testing::Values(ForceCase{"Force", ForceMode::Force, 120.0f, 1.0f},
                                         ForceCase{"Impulse", ForceMode::Impulse, 10.0f, 5.0f},
                                         ForceCase{"VelocityChange", ForceMode::VelocityChange, 3.0f, 3.0f}),
                         [](const auto& info) { return info.param.name; });

// Three equal spheres get the same impulse and differ only in their frozen axes. The spheres are
// 10 m apart, so they cannot touch and disturb the comparison.
TEST(Bodies, OffCentreImpulseSpinsUnlessRotationIsFrozen) {
    PhysicsWorld world;
    const Placed free = AddSphere(world, Vec3(0, 100, 0), 0.5f, Solid{2});
    const Placed frozen = AddSphere(world, Vec3(10, 100, 0), 0.5f, Solid{2});
    const Placed yawOnly = AddSphere(world, Vec3(20, 100, 0), 0.5f, Solid{2});
    world.SetRotationFreeze(frozen.body, true, true, true);
    world.SetRotationFreeze(yawOnly.body, true, false, true);
    for (const Placed& p : {free, frozen, yawOnly}) {
        // The lever arm (0, 0.5, 0.5) crossed with the impulse (2, 0, 0) gives (0, 1, -1): equal
        // turning about Y and Z and none about X. That is why the free sphere is checked on Y and
        // Z only.
        const Vec3 at = world.Position(p.body) + Vec3(0, 0.5f, 0.5f);
        world.AddForceAtPosition(p.body, Vec3(2, 0, 0), at, ForceMode::Impulse);
    }
    world.Step(kDt);
    const Vec3 w = world.AngularVelocity(free.body);
    EXPECT_GT(std::abs(w.y), 0.1f);
    EXPECT_GT(std::abs(w.z), 0.1f);
    EXPECT_EQ(world.AngularVelocity(frozen.body), Vec3(0.0f));
    const Vec3 yaw = world.AngularVelocity(yawOnly.body);
    EXPECT_EQ(yaw.x, 0.0f);
    EXPECT_EQ(yaw.z, 0.0f);
    // Freezing X and Z must not change what the remaining axis receives, so the yaw equals that of
    // the free sphere.
    EXPECT_NEAR(yaw.y, w.y, 1e-4f);
    // Freezing rotation leaves linear motion alone: an impulse of 2 on 2 kg still gives 1 m/s.
    EXPECT_NEAR(world.LinearVelocity(frozen.body).x, 1.0f, 1e-4f);
}

// These calls are accepted and have no effect, unlike the inputs in the InvalidInput table, which
// throw.
TEST(Bodies, ForcesOnStaticAndKinematicBodiesAreIgnored) {
    PhysicsWorld world;
    const Placed wall = AddBox(world, Vec3(0), Vec3(1));
    const BodyId lift = Kinematic(world, Vec3(5, 0, 0), Quat(1, 0, 0, 0));
    for (BodyId b : {wall.body, lift}) {
        world.AddForce(b, Vec3(1000, 0, 0), ForceMode::Impulse);
        world.SetLinearVelocity(b, Vec3(3, 0, 0));
    }
    world.Step(kDt);
    EXPECT_EQ(world.Position(wall.body), Vec3(0));
    EXPECT_EQ(world.Position(lift), Vec3(5, 0, 0));
}

// Two spheres at x = -1 and x = 1 on one body. With both on the ground the body's origin is level
// with their centres, so it settles at their radius, 0.5, after three seconds.
TEST(Bodies, OffsetCollidersFormOneRigidShape) {
    PhysicsWorld world;
    AddGround(world, 20.0f, 5.0f);
    BodyDesc desc;
    desc.mass = 5.0f;
    desc.position = Vec3(0, 3, 0);
    const BodyId dumbbell = world.CreateBody(desc);
    for (float x : {-1.0f, 1.0f}) {
        ColliderDesc end;
        end.shape = SphereShape{0.5f};
        end.localPosition = Vec3(x, 0, 0);
        world.AddCollider(dumbbell, end);
    }
    Steps(world, 180);
    EXPECT_NEAR(world.Position(dumbbell).y, 0.5f, 0.02f);
    EXPECT_NEAR(glm::length(world.LinearVelocity(dumbbell)), 0.0f, 0.05f);
    EXPECT_EQ(world.BodyColliders(dumbbell).size(), 2u);
}

// The ground box's top is at y = 0, so a solid sphere would stop at 0.5. One second of free fall
// from y = 2 covers about 4.9 m and ends near -2.9, past the limit of -2.
TEST(Bodies, BodyWithOnlyATriggerFallsWithoutTouchingAnything) {
    PhysicsWorld world;
    AddBox(world, Vec3(0, -0.5f, 0), Vec3(5, 0.5f, 5));
    const Placed ghost = AddSphere(world, Vec3(0, 2, 0), 0.5f, Solid{1, true});
    Steps(world, 60);
    EXPECT_LT(world.Position(ghost.body).y, -2.0f);
}

struct SupportCase {
    const char* name;
    // Gets both handles of the ground, as some cases act on the body and others on its collider.
    std::function<void(PhysicsWorld&, const Placed& ground)> takeAway;
    friend void PrintTo(const SupportCase& c, std::ostream* os) { *os << c.name; }
};

class SleepingBody : public testing::TestWithParam<SupportCase> {};

// Bullet leaves a sleeping body where it was when its support vanishes.
TEST_P(SleepingBody, FallsWhenItsSupportGoes) {
    PhysicsWorld world;
    const Placed ground = AddBox(world, Vec3(0, -0.5f, 0), Vec3(5, 0.5f, 5));
    const Placed box = AddBox(world, Vec3(0, 0.5f, 0), Vec3(0.5f), Solid{10});
    // The support must go only after the box has fallen asleep, since an awake box would fall
    // anyway and prove nothing.
    Steps(world, 300);
    GetParam().takeAway(world, ground);
    Steps(world, 60);
    // The ground slab's underside is at y = -1, so the box must have dropped right through where
    // it was.
    EXPECT_LT(world.Position(box.body).y, -1.0f);
}

INSTANTIATE_TEST_SUITE_P(
    Support, SleepingBody,
    testing::Values(
        SupportCase{"BodyRemoved", [](PhysicsWorld& w, const Placed& g) { w.RemoveBody(g.body); }},
        SupportCase{"ColliderRemoved", [](PhysicsWorld& w, const Placed& g) { w.RemoveCollider(g.collider); }},
        SupportCase{"ColliderDisabled",
                    [](PhysicsWorld& w, const Placed& g) { w.SetColliderEnabled(g.collider, false); }},
        SupportCase{"LayerSplit",
                    [](PhysicsWorld& w, const Placed& g) {
                        // No body is on layer 5 yet, so this line alone changes nothing for the
                        // resting pair. Moving the ground to layer 5 is what parts it from the
                        // box.
                        w.SetLayersCollide(0, 5, false);
                        w.SetLayer(g.body, 5);
                    }}),
    [](const auto& info) { return info.param.name; });

struct BadInput {
    const char* name;
    std::function<void(PhysicsWorld&, BodyId dynamicBody, BodyId staticBody)> call;
    const char* message;  // part of the error text
    friend void PrintTo(const BadInput& c, std::ostream* os) { *os << c.name; }
};

class InvalidInput : public testing::TestWithParam<BadInput> {};

// Only std::invalid_argument is caught; an exception of another type escapes and fails the test.
TEST_P(InvalidInput, ThrowsNamingTheProblemAndChangesNothing) {
    PhysicsWorld world;
    const Placed dynamic = AddBox(world, Vec3(0, 10, 0), Vec3(0.5f), Solid{1});
    const Placed fixed = AddBox(world, Vec3(0), Vec3(1));
    try {
        GetParam().call(world, dynamic.body, fixed.body);
        // FAIL returns from the test body, so the checks after the catch run only when the call
        // did throw.
        FAIL() << "no error";
    } catch (const std::invalid_argument& e) {
        EXPECT_NE(std::string(e.what()).find(GetParam().message), std::string::npos) << e.what();
    }
    EXPECT_EQ(world.BodyColliders(dynamic.body).size(), 1u);
    EXPECT_EQ(world.BodyColliders(fixed.body).size(), 1u);
    // With two bodies made, this takes ids to count up from 1: a body left behind by a failed
    // CreateBody would be number 3.
    EXPECT_FALSE(world.HasBody(BodyId{3}));
}

ColliderDesc WithShape(ShapeDesc shape) {
    ColliderDesc d;
    d.shape = std::move(shape);
    return d;
}

// Each row holds a test name, the bad call and a piece of the error text. The text is searched
// for, not compared whole, but rewording an error in the world can still break its row.
const BadInput kBadInputs[] = {
    {"NegativeMass", [](PhysicsWorld& w, BodyId, BodyId) { w.CreateBody(BodyDesc{.mass = -1.0f}); }, "mass"},
    {"LayerOutOfRange", [](PhysicsWorld& w, BodyId, BodyId) { w.CreateBody(BodyDesc{.layer = 32}); }, "layer 32"},
    {"DampingAboveOne", [](PhysicsWorld& w, BodyId, BodyId) { w.CreateBody(BodyDesc{.linearDamping = 2}); },
     "linearDamping"},
    {"FlatBox",
     [](PhysicsWorld& w, BodyId d, BodyId) { w.AddCollider(d, WithShape(BoxShape{Vec3(0, 1, 1)})); },
     "halfExtents.x"},
    {"ShortCapsule",
     [](PhysicsWorld& w, BodyId d, BodyId) { w.AddCollider(d, WithShape(CapsuleShape{1.0f, 1.0f})); },
     "capsule height"},
    {"MeshIndexOutOfRange",
     [](PhysicsWorld& w, BodyId, BodyId s) {
         // Three vertices allow indices 0 to 2. The entry at position 2 holds 3, and the message
         // must give both numbers.
         w.AddCollider(s, WithShape(MeshShape{{Vec3(0), Vec3(1, 0, 0), Vec3(0, 0, 1)}, {0, 1, 3}}));
     },
     "mesh index 2 (3)"},
    {"MeshOnDynamicBody",
     [](PhysicsWorld& w, BodyId d, BodyId) { w.AddCollider(d, WithShape(FlatGrid(5, 5))); }, "static body"},
    {"SolidColliderOwnLayerOnMovingBody",
     [](PhysicsWorld& w, BodyId d, BodyId) {
         // The collider is left solid and asks for layer 4, while its body was created without
         // naming a layer.
         ColliderDesc c;
         c.layer = 4;
         w.AddCollider(d, c);
     },
     "keeps the body's layer"},
    {"UnknownBody", [](PhysicsWorld& w, BodyId, BodyId) { w.SetPosition(BodyId{999}, Vec3(0)); }, "no body 999"},
    {"UnknownCollider", [](PhysicsWorld& w, BodyId, BodyId) { w.RemoveCollider(ColliderId{77}); },
     "no collider 77"},
    {"KinematicStatic", [](PhysicsWorld& w, BodyId, BodyId s) { w.SetKinematic(s, true); }, "is static"},
    {"NotFinitePosition",
     [](PhysicsWorld& w, BodyId d, BodyId) { w.SetPosition(d, Vec3(std::nanf(""), 0, 0)); }, "position"},
    {"ZeroStep", [](PhysicsWorld& w, BodyId, BodyId) { w.Step(0.0f); }, "dt must be positive"},
    {"ZeroRayDirection", [](PhysicsWorld& w, BodyId, BodyId) { w.Raycast(Vec3(0), Vec3(0), 10.0f); },
     "direction"},
    {"NonPositiveSphereRadius",
     [](PhysicsWorld& w, BodyId, BodyId) { w.SphereCast(Vec3(0), 0.0f, Vec3(1, 0, 0), 10.0f); }, "radius"},
};

// The row's name becomes part of the test name, so it must be unique in the table and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Table, InvalidInput, testing::ValuesIn(kBadInputs),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace busline::test
