/*
 * Exercises walking, turning and jumping by setting the stick or the jump request, running frames,
 * and reading the body's velocity and the avatar's pose. Walker lets the avatar settle on the
 * ground first, because the stick drives and stops it there but not in the air. The last test adds
 * an animator on top and checks that its parameters and states follow the same body and the same
 * jump request.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "AvatarFixture.h"
#include "anim/Animator.h"
#include "anim/AnimatorController.h"
#include "avatar/AnimationController.h"
#include "avatar/ThirdPersonController.h"

namespace busline::test {
namespace {

struct Walker : AvatarWorld {
    GameObject& avatar = Avatar();
    ThirdPersonController& controller = avatar.AddComponent<ThirdPersonController>();
    // Avatar() has to supply a Rigidbody, as the pointer is dereferenced here without a check. The
    // members initialise in this order, so avatar must stay declared first.
    Rigidbody& body = *avatar.GetComponent<Rigidbody>();

    Walker() {
        controller.speed = 0.5f;
        Run(0.5f);  // settle on the ground
    }
    // Leaves out the vertical part, so falling or jumping does not count as walking speed.
    float GroundSpeed() const { return glm::length(Flat(body.velocity())); }
};

TEST(ThirdPersonController, StandsOnTheGroundAndFindsItsControls) {
    Walker w;
    EXPECT_TRUE(w.controller.Grounded());
    // The fixture assigns neither JoyStick nor target; the controller has to have found both
    // during the settling frames.
    EXPECT_TRUE(w.controller.JoyStick);
    EXPECT_TRUE(w.controller.target);
    EXPECT_NEAR(w.avatar.transform().position().y, 0.9f, 0.05f);  // resting on its capsule
}

TEST(ThirdPersonController, WalksWhereItFacesAndStopsDeadWhenReleased) {
    Walker w;
    w.avatar.transform().setRotation(QuatFromEulerDegrees({0, 90, 0}));  // facing +X
    w.Stick(0, 1);
    w.Run(1.0f);
    const Vec3 p = w.avatar.transform().position();
    EXPECT_GT(p.x, 2.0f);
    EXPECT_NEAR(p.z, 0.0f, 0.05f);
    EXPECT_GT(w.GroundSpeed(), 2.0f);

    w.Stick(0, 0);
    // Two frames leave no time to coast: the stop has to be immediate, not a slow loss of speed to
    // friction.
    w.Run(2.0f / 60.0f);
    EXPECT_LT(w.GroundSpeed(), 1e-3f);
    const Vec3 stopped = w.avatar.transform().position();
    w.Run(0.5f);
    EXPECT_NEAR(glm::distance(stopped, w.avatar.transform().position()), 0.0f, 0.01f);
}

TEST(ThirdPersonController, AnyDeflectionPastTheThresholdGivesFullSpeed) {
    // Direction is normalised: only turning is proportional to deflection.
    float speeds[2] = {};
    const float deflections[2] = {0.02f, 1.0f};
    for (int i = 0; i < 2; ++i) {
        Walker w;
        w.Stick(0, deflections[i]);
        w.Run(2.0f);
        speeds[i] = w.GroundSpeed();
    }
    EXPECT_GT(speeds[0], 1.0f);
    EXPECT_NEAR(speeds[0], speeds[1], 0.02f * speeds[1]);

    Walker still;
    // Both axes are deflected, and even together they stay below the threshold.
    still.Stick(0.005f, 0.005f);
    still.Run(1.0f);
    EXPECT_LT(still.GroundSpeed(), 1e-3f);
}

TEST(ThirdPersonController, BackwardsAndWalkingAreSlower) {
    // The push is divided by 2 each time; ground friction makes the slower
    // cases a little slower still.
    struct Case {
        float vertical;
        bool walking;
        float shareOfRunSpeed;
    };
    // Each share is 1 halved once per slowing condition: backwards alone 0.5, walking alone 0.5,
    // both together 0.25. They are compared with a measured run, so the test does not depend on
    // the absolute speed.
    const Case cases[] = {{-1, false, 0.5f}, {1, true, 0.5f}, {-1, true, 0.25f}};
    Walker run;
    run.Stick(0, 1);
    run.Run(2.0f);
    const float full = run.GroundSpeed();
    for (const Case& c : cases) {
        Walker w;
        w.controller.walking = c.walking;
        w.Stick(0, c.vertical);
        w.Run(2.0f);
        EXPECT_NEAR(w.GroundSpeed() / full, c.shareOfRunSpeed, 0.08f) << "vertical " << c.vertical << " walking " << c.walking;
        // The avatar starts at z = 0 facing +Z, so only a backward push may end at negative z.
        EXPECT_EQ(w.avatar.transform().position().z < 0.0f, c.vertical < 0.0f);
    }
}

TEST(ThirdPersonController, TurnsInProportionToTheSidewaysDeflection) {
    Walker w;
    w.Stick(0.5f, 0);
    w.Run(1.0f);
    // 0.5 of 2 rad/s for one second, to the right; no movement from turning.
    const Vec3 f = w.avatar.transform().forward();
    // atan2(x, z) gives the heading from +Z, growing towards +X, which is a right turn: 0.5 * 2
    // rad/s * 1 s = 1 rad.
    EXPECT_NEAR(std::atan2(f.x, f.z), 1.0f, 0.03f);
    EXPECT_NEAR(glm::dot(w.avatar.transform().up(), kUp), 1.0f, 1e-4f);
    EXPECT_LT(w.GroundSpeed(), 1e-3f);
}

TEST(ThirdPersonController, JumpLiftsOffAndTheAirKeepsMomentum) {
    Walker w;
    w.controller.jumpSpeed = 5.0f;
    w.Stick(0, 1);
    w.Run(1.0f);
    w.controller.isJumping = true;
    w.Run(10.0f / 60.0f);
    // The controller clears the request once it has acted on it, so one press gives one jump.
    EXPECT_FALSE(w.controller.isJumping);
    EXPECT_FALSE(w.controller.Grounded());
    EXPECT_GT(w.body.velocity().y, 1.0f);
    EXPECT_GT(w.avatar.transform().position().y, 1.1f);

    // In the air the stick does not steer or stop it, but it still turns.
    const float airSpeed = w.GroundSpeed();
    // Full sideways deflection for 0.2 s turns about 0.4 rad, which brings forward.x to roughly
    // 0.39, while the ground speed should barely change.
    w.Stick(1, 0);
    w.Run(0.2f);
    EXPECT_NEAR(w.GroundSpeed(), airSpeed, 0.05f * airSpeed);
    EXPECT_GT(w.avatar.transform().forward().x, 0.2f);
    w.Stick(0, 0);
    // The stick is already released in the air, but the avatar stops only after landing, so the
    // run has to be long enough to come down.
    w.Run(2.0f);
    EXPECT_TRUE(w.controller.Grounded());
    EXPECT_LT(w.GroundSpeed(), 1e-3f);
}

TEST(ThirdPersonController, JumpFromStandstillGoesStraightUp) {
    Walker w;
    // jumpSpeed is left at its default here, which must be enough to leave the ground.
    w.controller.isJumping = true;
    w.Run(2.0f / 60.0f);
    EXPECT_GT(w.body.velocity().y, 0.5f);
    EXPECT_LT(w.GroundSpeed(), 1e-3f);
}

TEST(ThirdPersonController, WithoutABodyItReportsAndSwitchesOff) {
    AvatarWorld s;
    // Created directly instead of through Avatar(), so there is no Rigidbody to find.
    auto& controller = s.world().Create("Avatar").AddComponent<ThirdPersonController>();
    s.Run(kFrame);
    EXPECT_TRUE(s.engine->log().Contains("No target assigned. Please correct and restart."));
    EXPECT_FALSE(controller.enabled());
}

TEST(AnimationController, SpeedFollowsTheGroundSpeedAndJumpTheRequest) {
    Walker w;
    auto& animator = w.avatar.AddComponent<Animator>();
    animator.SetController({"Avatar", AnimatorController::LoadAsset(w.engine->assets(), "Avatar")});
    auto& animation = w.avatar.AddComponent<AnimationController>();
    w.Run(0.1f);
    EXPECT_NEAR(animator.GetFloat("Speed"), 0.0f, 1e-3f);
    EXPECT_EQ(animator.currentStateName(), "Idle");

    w.Stick(0, 1);
    w.Run(1.0f);
    EXPECT_NEAR(animator.GetFloat("Speed"), animation.CharacterSpeed(), 0.3f);
    EXPECT_GT(animator.GetFloat("Speed"), 2.0f);
    EXPECT_EQ(animator.currentStateName(), "Walk");

    w.Stick(0, 0);
    w.Run(0.2f);
    EXPECT_NEAR(animator.GetFloat("Speed"), 0.0f, 1e-3f);
    EXPECT_EQ(animator.currentStateName(), "Idle");

    w.controller.isJumping = true;  // as a jump button would, before the frame
    // Update is called directly because a whole frame would also run the controller, which clears
    // isJumping and could hide the request from the animator.
    animation.Update();
    EXPECT_TRUE(animator.GetBool("jump"));
}

}  // namespace
}  // namespace busline::test
