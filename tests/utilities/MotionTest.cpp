/*
 * Checks three motion components by stepping them through known times and comparing the pose with
 * one worked out by hand: a steady spin, an eased swing there and back, and a turn towards a
 * target. Small helpers reduce a pose to one number, such as a yaw or the angle between two
 * directions. The timed cases use frames of 0.125 s, which floats hold exactly, so whole seconds
 * add up without rounding. Some objects sit under a tilted parent, so that mixing up local and
 * world axes changes the result.
 */
#include <cmath>
#include <ostream>

#include "UtilityFixture.h"
#include "frame/MoveCircle.h"
#include "frame/RotateLoop.h"
#include "frame/RotationToandFro.h"

namespace busline::test {
namespace {

// 1 when two rotations are the same (either sign of the quaternion).
float Alignment(const Quat& a, const Quat& b) { return std::abs(glm::dot(glm::normalize(a), glm::normalize(b))); }

// Turns the forward vector and measures it on the ground plane: 0 points along +z and 90 along +x.
// Results lie between -180 and 180, so expected yaws must too.
float Yaw(const Quat& q) {
    const Vec3 f = q * kForward;
    return glm::degrees(std::atan2(f.x, f.z));
}

float AngleBetween(const Vec3& a, const Vec3& b) {
    // Rounding can push the dot product of two unit vectors just past 1, where acos would give
    // NaN, hence the clamp. Neither vector may have zero length.
    return std::acos(std::clamp(glm::dot(glm::normalize(a), glm::normalize(b)), -1.0f, 1.0f));
}

// --- RotateLoop --------------------------------------------------------------

enum class Axis { X, Y, Z };

struct SpinCase {
    const char* name;
    Axis axis;
};

class RotateLoopAxes : public UtilityTest, public ::testing::WithParamInterface<SpinCase> {};

// A tilted parent and a tilted start pose make the object's own axes differ
// from the world's, so turning about the wrong one shows.
TEST_P(RotateLoopAxes, TurnsAboutOwnXOrWorldYAndZ) {
    GameObject& parent = Create("Parent");
    parent.transform().setLocalEulerAngles({0.0f, 0.0f, 40.0f});
    GameObject& wheel = Create("Wheel", &parent.transform());
    wheel.transform().setLocalEulerAngles({30.0f, 90.0f, 0.0f});
    // Both start poses are taken before the spin is added, as the expected result is built from
    // them.
    const Quat startWorld = wheel.transform().rotation();
    const Quat startLocal = wheel.transform().localRotation();

    auto& spin = wheel.AddComponent<RotateLoop>();
    spin.Speed = 45.0f;
    spin.RotateX = GetParam().axis == Axis::X;
    spin.RotateY = GetParam().axis == Axis::Y;
    spin.RotateZ = GetParam().axis == Axis::Z;
    Step(8, 0.125f);  // one second: 45 degrees

    const float turn = glm::radians(45.0f);
    Quat expectedWorld;
    switch (GetParam().axis) {
        case Axis::X:
            // Multiplying on the right of the local rotation turns about the object's own axis,
            // and the parent's rotation then carries the result into the world.
            expectedWorld = parent.transform().rotation() * (startLocal * glm::angleAxis(turn, kRight));
            break;
        case Axis::Y:
            // Multiplying on the left of the world rotation turns about a world axis, whatever the
            // tilt of the parent or the object. Z below works the same way.
            expectedWorld = glm::angleAxis(turn, kUp) * startWorld;
            break;
        case Axis::Z:
            expectedWorld = glm::angleAxis(turn, kForward) * startWorld;
            break;
    }
    // The alignment is the cosine of half the angle between the rotations, so 0.99999 allows an
    // error of about half a degree.
    EXPECT_GT(Alignment(wheel.transform().rotation(), expectedWorld), 0.99999f);
}

INSTANTIATE_TEST_SUITE_P(Axes, RotateLoopAxes,
                         ::testing::Values(SpinCase{"OwnX", Axis::X}, SpinCase{"WorldY", Axis::Y}, SpinCase{"WorldZ", Axis::Z}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(UtilityTest, RotateLoopWithNoAxisStaysPut) {
    GameObject& o = Create("Still");
    o.transform().setLocalEulerAngles({10.0f, 20.0f, 30.0f});
    const Quat start = o.transform().rotation();
    // Speed is set but no axis is, so this also needs the three axis flags to be off by default.
    o.AddComponent<RotateLoop>().Speed = 90.0f;
    Step(30);
    EXPECT_GT(Alignment(o.transform().rotation(), start), 0.999999f);
}

// --- RotationToandFro -------------------------------------------------------

struct SwingCase {
    float startYaw;
    double elapsed;
    float expectedYaw;
    // The swing cases have no names, so this is how a failure tells which one it was.
    friend std::ostream& operator<<(std::ostream& os, const SwingCase& c) {
        return os << "from yaw " << c.startYaw << " after " << c.elapsed << " s";
    }
};

class SwingToAndFro : public UtilityTest, public ::testing::WithParamInterface<SwingCase> {};

// AnimationTime 2 s from startYaw to 90: cubic ease gives 1/16 of the way at a
// quarter, half at the middle, and the same mirrored on the way back.
TEST_P(SwingToAndFro, FollowsEasedPingPong) {
    const SwingCase& c = GetParam();
    GameObject& parent = Create("Sign");
    // The tilt makes local and world rotation differ. The expected yaw is that of the local one.
    parent.transform().setLocalEulerAngles({0.0f, 0.0f, 25.0f});
    GameObject& board = Create("Board", &parent.transform());
    board.transform().setLocalEulerAngles({0.0f, c.startYaw, 0.0f});
    auto& swing = board.AddComponent<RotationToandFro>();
    swing.Rotation = {0.0f, 90.0f, 0.0f};
    swing.AnimationTime = 2.0f;
    // The swing takes its start pose in this frame, and elapsed time counts from its end. An
    // elapsed time of 0.5 s is then 0.5 / 0.125 = 4 more frames.
    Step(1, 0.125f);  // starts here
    Step(static_cast<int>(c.elapsed / 0.125), 0.125f);
    EXPECT_NEAR(Yaw(board.transform().localRotation()), c.expectedYaw, 0.01f);
}

constexpr float kQuarter = 90.0f / 16.0f;  // eased value at a quarter of the way, in degrees

// A round trip takes 4 s, so 41 s is ten trips plus 1 s and gives the same 45 degrees as 1 s.
// Starting from 30 the middle is 30 + 60 / 2 = 60, and the way back ends at 30, not at 0.
INSTANTIATE_TEST_SUITE_P(Times, SwingToAndFro,
                         ::testing::Values(SwingCase{0.0f, 0.0, 0.0f}, SwingCase{0.0f, 0.5, kQuarter}, SwingCase{0.0f, 1.0, 45.0f},
                                           SwingCase{0.0f, 1.5, 90.0f - kQuarter}, SwingCase{0.0f, 2.0, 90.0f},
                                           SwingCase{0.0f, 3.0, 45.0f}, SwingCase{0.0f, 3.5, kQuarter}, SwingCase{0.0f, 4.0, 0.0f},
                                           SwingCase{0.0f, 41.0, 45.0f},  // still going after many rounds
                                           SwingCase{30.0f, 1.0, 60.0f}, SwingCase{30.0f, 4.0, 30.0f}));

TEST_F(UtilityTest, SwingStandsStillWhileGameTimeIsStopped) {
    GameObject& board = Create("Board");
    auto& swing = board.AddComponent<RotationToandFro>();
    swing.Rotation = {0.0f, 90.0f, 0.0f};
    swing.AnimationTime = 2.0f;
    Step(1, 0.125f);
    Step(8, 0.125f);
    engine.clock().setTimeScale(0.0f);
    Step(16, 0.125f);
    EXPECT_NEAR(Yaw(board.transform().localRotation()), 45.0f, 0.01f);
}

TEST_F(UtilityTest, SwingWithNoTimeSettlesOnTarget) {
    GameObject& board = Create("Board");
    // AnimationTime is left at its default here, and the board has to rest on the target instead
    // of swinging back.
    board.AddComponent<RotationToandFro>().Rotation = {0.0f, 60.0f, 0.0f};
    Step(10);
    EXPECT_NEAR(Yaw(board.transform().localRotation()), 60.0f, 0.01f);
}

// --- MoveCircle --------------------------------------------------------------

struct TurnCase {
    const char* name;
    Vec3 targetPosition;
};

class MoveCircleTurn : public UtilityTest, public ::testing::WithParamInterface<TurnCase> {};

// 90 degrees a second at 8 frames a second: 11.25 degrees a frame at most,
// never past the target's direction, and the object stays upright.
TEST_P(MoveCircleTurn, TurnsTowardTargetAtMostSpeedPerFrame) {
    GameObject& target = Create("Target");
    target.transform().setPosition(GetParam().targetPosition);
    GameObject& bird = Create("Bird");
    auto& circle = bird.AddComponent<MoveCircle>();
    circle.target = target.transform();
    // The speed is in radians a second: a quarter turn a second over 0.125 s gives the 11.25
    // degrees of `step`.
    circle.speed = glm::half_pi<float>();
    const float step = glm::radians(11.25f);

    // The bird stands at the origin, so the target's position also serves as the direction to it.
    float remaining = AngleBetween(bird.transform().forward(), GetParam().targetPosition);
    // 24 frames allow up to 270 degrees. The longest turn, from straight behind, needs 180 / 11.25
    // = 16, so the remaining frames show that the bird holds its heading once there.
    for (int frame = 0; frame < 24; ++frame) {
        Step(1, 0.125f);
        const float now = AngleBetween(bird.transform().forward(), GetParam().targetPosition);
        EXPECT_NEAR(now, std::max(0.0f, remaining - step), 1e-3f) << "frame " << frame;
        // Matters most for the target straight behind, where a half turn over the top would be
        // just as short as one to the side.
        EXPECT_NEAR(bird.transform().up().y, 1.0f, 1e-4f);
        remaining = now;
    }
    EXPECT_NEAR(remaining, 0.0f, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Targets, MoveCircleTurn,
                         ::testing::Values(TurnCase{"Right", {10.0f, 0.0f, 0.0f}}, TurnCase{"Left", {-3.0f, 0.0f, 3.0f}},
                                           TurnCase{"StraightBehind", {0.0f, 0.0f, -5.0f}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(UtilityTest, MoveCircleWithoutTargetKeepsHeading) {
    GameObject& bird = Create("Bird");
    bird.transform().setLocalEulerAngles({0.0f, 30.0f, 0.0f});
    bird.AddComponent<MoveCircle>().speed = 3.0f;
    Step(10);
    EXPECT_NEAR(Yaw(bird.transform().rotation()), 30.0f, 1e-3f);
}

// Moving forward while turning keeps the object circling near its target.
class Forward : public Component {
public:
    float speed = 2.0f;
    // Scaling by the frame time makes speed metres a second, whatever the frame length.
    void Update() override { transform().Translate({0.0f, 0.0f, speed * Engine::Current().clock().deltaTime()}); }
};

TEST_F(UtilityTest, MoveCircleOrbitsWhenMovedForward) {
    GameObject& target = Create("Target");
    GameObject& bird = Create("Bird");
    bird.transform().setPosition({5.0f, 0.0f, 0.0f});
    auto& circle = bird.AddComponent<MoveCircle>();
    circle.target = target.transform();
    circle.speed = 1.0f;  // turn radius 2 m at 2 m/s
    bird.AddComponent<Forward>();
    // Gives the bird time to come in from 5 m and settle into its circle before anything is
    // measured.
    RunFor(20.0);
    float farthest = 0.0f;
    // One lap of a 2 m circle at 2 m/s takes about 6.3 s, so these 600 frames, 10 s, cover more
    // than a whole lap.
    for (int i = 0; i < 600; ++i) {
        Step();
        farthest = std::max(farthest, glm::length(bird.transform().position()));
    }
    EXPECT_LT(farthest, 5.0f);
    EXPECT_NEAR(bird.transform().position().y, 0.0f, 1e-3f);
}

}  // namespace
}  // namespace busline::test
