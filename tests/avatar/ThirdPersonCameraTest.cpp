#include <gtest/gtest.h>

#include "AvatarFixture.h"
#include "avatar/ThirdPersonCamera.h"
#include "avatar/ThirdPersonController.h"

namespace busline::test {
namespace {

// The avatar at the origin facing +Z, the camera 6 m behind it at its height.
struct Trailing : AvatarWorld {
    GameObject& avatar = Avatar();
    ThirdPersonController& controller = avatar.AddComponent<ThirdPersonController>();
    Camera& camera = MainCamera({0, 0.9f, -6}, {0, 0.9f, 0});
    ThirdPersonCamera& follow = avatar.AddComponent<ThirdPersonCamera>();

    Trailing() {
        controller.speed = 0.5f;
        Run(0.2f);
    }
    Vec3 Eye() const { return camera.transform().position(); }
    float Distance() const { return glm::distance(Eye(), avatar.transform().position()); }
    GameObject& Wall(float z) {
        return Box("Wall", {0, 1, z}, {4, 3, 0.2f});
    }
};

TEST(ThirdPersonCamera, KeepsItsStartingDistanceAndDoesNotHitTheAvatarItself) {
    Trailing t;
    EXPECT_NEAR(t.follow.currentOptimalDistance(), 6.0f, 0.05f);
    EXPECT_NEAR(t.follow.ViewRadius(), 0.6f, 1e-4f);  // twice the capsule's radius
    t.Run(1.0f);
    EXPECT_NEAR(t.Distance(), 6.0f, 0.05f);
}

TEST(ThirdPersonCamera, AWallBetweenPullsItInAndItGlidesBackWhenClear) {
    Trailing t;
    GameObject& wall = t.Wall(-3.0f);
    t.Run(1.0f);
    // The near face of the wall is 2.9 m from the avatar.
    EXPECT_NEAR(t.follow.currentTargetDistance(), 2.9f, 0.1f);
    EXPECT_LT(t.Distance(), 3.0f);
    EXPECT_GT(t.Eye().z, -2.95f);  // on the avatar's side of the wall

    t.world().Destroy(wall);
    t.Run(0.1f);
    EXPECT_GT(t.Distance(), 3.0f);
    EXPECT_LT(t.Distance(), 5.9f);  // gliding, not jumping
    t.Run(1.0f);
    EXPECT_NEAR(t.Distance(), 6.0f, 0.05f);
}

TEST(ThirdPersonCamera, StaysPutWhileTheAvatarTurnsInPlace) {
    Trailing t;
    const Vec3 before = t.Eye();
    t.Stick(1, 0);
    t.Run(1.0f);
    EXPECT_GT(t.avatar.transform().forward().x, 0.5f);
    EXPECT_NEAR(glm::distance(t.Eye(), before), 0.0f, 0.01f);
}

TEST(ThirdPersonCamera, SwingsBehindTheAvatarOnceItWalks) {
    Trailing t;
    t.avatar.transform().setRotation(QuatFromEulerDegrees({0, 90, 0}));  // facing +X
    t.Stick(0, 1);
    t.Run(3.0f);
    const Vec3 behind = glm::normalize(Flat(t.Eye() - t.avatar.transform().position()));
    EXPECT_LT(behind.x, -0.95f);
    EXPECT_NEAR(t.Distance(), 6.0f, 0.5f);
    // It keeps looking at the avatar as it swings.
    const Vec3 look = glm::normalize(Flat(t.camera.transform().forward()));
    EXPECT_GT(look.x, 0.95f);
}

// Walking up to the bus: the camera neither sinks towards the ground nor
// keeps an old aim that leaves the driver's head out of the picture.
TEST(ThirdPersonCamera, WalkingAwayItKeepsItsHeightAngleAndItsAimOnTheAvatar) {
    Trailing t;
    auto elevation = [&] {
        const Vec3 offset = t.Eye() - t.avatar.transform().position();
        return glm::degrees(std::atan2(offset.y, glm::length(Flat(offset))));
    };
    const float start = elevation();
    t.Stick(0, 1);
    t.Run(3.0f);
    EXPECT_GT(t.avatar.transform().position().z, 1.0f) << "the avatar walked";
    EXPECT_NEAR(elevation(), start, 1.0f);
    const Vec3 toAvatar = glm::normalize(t.avatar.transform().position() - t.Eye());
    EXPECT_GT(glm::dot(t.camera.transform().forward(), toAvatar), std::cos(glm::radians(2.0f)));
}

TEST(ThirdPersonCamera, ReportsAMissingCamera) {
    AvatarWorld s;
    GameObject& avatar = s.Avatar();
    auto& follow = avatar.AddComponent<ThirdPersonCamera>();
    s.Run(kFrame);
    EXPECT_TRUE(s.engine->log().Contains("No camera assigned. Please correct and restart."));
    EXPECT_FALSE(follow.enabled());
}

}  // namespace
}  // namespace busline::test
