/*
 * Runs rotation tweens on a single sign and checks its angle after a known number of frames. Sixty
 * frames make one second, so expected angles follow from the frame count, the easing curve and the
 * time scale. A tween is started through the engine's tween system, advances as the engine ticks,
 * and ends by finishing its legs, by being cancelled or by losing its object. Only finishing is
 * expected to call the completion callback.
 */
#include "AnimTestSupport.h"
#include "anim/TweenSystem.h"

namespace busline::test {
namespace {

class Tweens : public ::testing::Test {
protected:
    // The system is looked up from the engine, so engine has to stay declared before tweens:
    // members are initialised in order of declaration.
    Tweens() : engine({.echoLog = false}), tweens(TweenSystem::Of(engine)) {
        sign = &engine.world().Create("Sign").transform();
    }
    // The angle away from no rotation. It equals the yaw here because the tests turn the sign
    // about the y axis alone.
    float Yaw() const { return DegreesBetween(sign->localRotation(), Euler(0, 0, 0)); }

    Engine engine;
    TweenSystem& tweens;
    Transform* sign = nullptr;
};

TEST(Easing, EndpointsAndShape) {
    for (Ease e : {Ease::Linear, Ease::InQuad, Ease::OutQuad, Ease::InOutQuad, Ease::InCubic, Ease::OutCubic,
                   Ease::InOutCubic, Ease::InOutSine}) {
        EXPECT_FLOAT_EQ(ApplyEase(e, 0.0f), 0.0f);
        EXPECT_FLOAT_EQ(ApplyEase(e, 1.0f), 1.0f);
        EXPECT_FLOAT_EQ(ApplyEase(e, 2.0f), 1.0f);  // clamped
    }
    // The first half follows 4t³, so 4 × 0.25³ = 0.0625; the second half mirrors it, giving 1 -
    // 0.0625 = 0.9375 at 0.75.
    EXPECT_FLOAT_EQ(ApplyEase(Ease::InOutCubic, 0.25f), 0.0625f);
    EXPECT_FLOAT_EQ(ApplyEase(Ease::InOutCubic, 0.5f), 0.5f);
    EXPECT_FLOAT_EQ(ApplyEase(Ease::InOutCubic, 0.75f), 0.9375f);
}

TEST_F(Tweens, OfReturnsTheSameSystem) { EXPECT_EQ(&TweenSystem::Of(engine), &tweens); }

// 90 degrees over 1 s with cubic in-out, back and forth for ever.
TEST_F(Tweens, PingPongWithCubicEase) {
    tweens.RotateTo(*sign, {0, 90, 0}, 1.0f, {.ease = Ease::InOutCubic, .loop = TweenLoop::PingPong});
    struct Sample {
        int frame;
        float degrees;
    };
    int at = 0;
    // Frame 15 is a quarter of the way out: 0.0625 × 90 = 5.625. Frame 75 is a quarter of the way
    // back: 90 - 5.625 = 84.375. Frame 135 repeats frame 15 on the third leg.
    for (const Sample s : {Sample{15, 5.625f}, Sample{30, 45.0f}, Sample{60, 90.0f}, Sample{75, 84.375f},
                           Sample{90, 45.0f}, Sample{120, 0.0f}, Sample{135, 5.625f}}) {
        // Sample frames count from the start of the tween, so only the difference is run.
        RunFrames(engine, s.frame - at);
        at = s.frame;
        EXPECT_NEAR(Yaw(), s.degrees, 0.05f) << "frame " << s.frame;
    }
    // Direction reverses at the far end: rising before, falling after.
    RunFrames(engine, 58 + 120 - at);
    // This is frame 178, two before the turn; four more frames lead to 182, two after it.
    const float before = Yaw();
    RunFrames(engine, 4);
    const float after = Yaw();
    EXPECT_LT(before, 90.0f);
    EXPECT_LT(after, 90.0f);
    EXPECT_NEAR(before, after, 0.05f);  // symmetric around the turn at frame 180
    EXPECT_TRUE(tweens.IsTweening(*sign));
}

TEST_F(Tweens, RunsInGameTime) {
    engine.clock().setTimeScale(0.5f);
    tweens.RotateTo(*sign, {0, 90, 0}, 1.0f);
    RunFrames(engine, 60);
    // Sixty frames at half speed are half a second of game time, so the turn is only half done.
    EXPECT_NEAR(Yaw(), 45.0f, 0.05f);
}

TEST_F(Tweens, CancelByObjectStopsWhereItIs) {
    bool completed = false;
    tweens.RotateTo(*sign, {0, 90, 0}, 1.0f, {.onComplete = [&] { completed = true; }});
    RunFrames(engine, 30);
    EXPECT_EQ(tweens.CancelAll(sign->gameObject()), 1);
    const float stopped = Yaw();
    RunFrames(engine, 60);
    // Exact equality holds because nothing writes the rotation once the tween is gone.
    EXPECT_EQ(Yaw(), stopped);
    EXPECT_FALSE(completed);
    EXPECT_FALSE(tweens.IsTweening(*sign));
}

TEST_F(Tweens, CancelByIdLeavesOthers) {
    Transform& other = engine.world().Create("Other").transform();
    const TweenId id = tweens.RotateTo(*sign, {0, 90, 0}, 1.0f);
    tweens.RotateTo(other, {0, 90, 0}, 1.0f);
    EXPECT_TRUE(tweens.Cancel(id));
    // An id is used up by its first cancel, and a second one reports that there was nothing to
    // stop.
    EXPECT_FALSE(tweens.Cancel(id));
    RunFrames(engine, 30);
    EXPECT_EQ(Yaw(), 0.0f);
    EXPECT_NEAR(DegreesBetween(other.localRotation(), Euler(0, 0, 0)), 45.0f, 0.05f);
}

TEST_F(Tweens, DelayReadsTheStartWhenItBegins) {
    tweens.RotateTo(*sign, {0, 90, 0}, 1.0f, {.delay = 0.5f});
    RunFrames(engine, 15);
    sign->setLocalRotation(Euler(0, 30, 0));
    RunFrames(engine, 15 + 30);  // delay over, then half the run from 30 to 90
    // A start value read at the call would give 45 here instead of 60.
    EXPECT_NEAR(Yaw(), 60.0f, 0.1f);
}

TEST_F(Tweens, FiniteLoopsEndOnceWithTheCallback) {
    int completions = 0;
    tweens.RotateTo(*sign, {0, 90, 0}, 0.5f, {.loop = TweenLoop::Loop, .legs = 3, .onComplete = [&] { ++completions; }});
    RunFrames(engine, 45);  // 1.5 legs: restarted from the start value
    EXPECT_NEAR(Yaw(), 45.0f, 0.1f);
    // Three legs of 0.5 s end at frame 90; the frames up to 105 would show a second callback or a
    // fourth leg.
    RunFrames(engine, 60);
    EXPECT_EQ(completions, 1);
    EXPECT_NEAR(Yaw(), 90.0f, 0.01f);
    EXPECT_EQ(tweens.activeCount(), 0u);
}

TEST_F(Tweens, CallbackMayStartTheNextTween) {
    // The next tween starts on the same object from inside the completion of the last one. It must
    // not be dropped along with the finished tween.
    tweens.RotateTo(*sign, {0, 90, 0}, 0.5f, {.onComplete = [&] { tweens.RotateTo(*sign, {0, 0, 0}, 0.5f); }});
    RunFrames(engine, 30);
    EXPECT_NEAR(Yaw(), 90.0f, 0.01f);
    RunFrames(engine, 15);
    EXPECT_NEAR(Yaw(), 45.0f, 1.0f);
}

TEST_F(Tweens, DestroyedObjectEndsItsTweens) {
    // This one would run for ever, so only the loss of its object can end it.
    tweens.RotateTo(*sign, {0, 90, 0}, 1.0f, {.loop = TweenLoop::PingPong});
    engine.world().Destroy(sign->gameObject());
    RunFrames(engine, 3);
    EXPECT_EQ(tweens.activeCount(), 0u);
}

}  // namespace
}  // namespace busline::test
