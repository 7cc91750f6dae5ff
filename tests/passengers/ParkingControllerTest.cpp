/*
 * Checks the timed parking zone: a bus that stays inside fills an indicator over five seconds of
 * game time, then is snapped to the stop pose and the camera reframed. Each test builds its own
 * TripWorld, steps it by frames and moves the bus by setting its pose. The bus starts in the zone,
 * so timing begins without any driving.
 */
#include <gtest/gtest.h>

#include "TripWorld.h"
#include "bodies/Rigidbody.h"
#include "gameplay/GameplayController.h"
#include "passengers/ParkingController.h"
#include "ui/Image.h"
#include "vehicle/ChaseCamera.h"

namespace busline::test {
namespace {

// The bus stand-in starts inside the pick-up zone; moving it away leaves it.
void LeaveZone(TripWorld& w) { w.bus->GetComponent<Rigidbody>()->SetPose({0, 0.6f, 40}, Quat{1, 0, 0, 0}); }
void EnterZone(TripWorld& w) { w.bus->GetComponent<Rigidbody>()->SetPose({0, 0.6f, 0}, Quat{1, 0, 0, 0}); }
float Fill(TripWorld& w) { return w.parking->GetComponent<Image>()->fillAmount(); }

struct FillCase {
    float seconds;
    float fill;
};

TEST(ParkingController, FillsOverFiveSecondsOfGameTime) {
    // Fill is elapsed time over five seconds: 2.5 s gives 0.5. The 0.02 tolerance is 0.1 s, or six
    // frames.
    for (const FillCase c : {FillCase{1.0f, 0.2f}, {2.5f, 0.5f}, {4.5f, 0.9f}}) {
        TripWorld w;
        w.Run(2.0f * kFrame);  // first contact
        ASSERT_TRUE(w.pickZone->timing());
        w.Run(c.seconds);
        EXPECT_NEAR(Fill(w), c.fill, 0.02f) << c.seconds << " s";
        EXPECT_TRUE(w.parking->activeSelf());
        EXPECT_TRUE(w.pickZone->gameObject().activeSelf()) << "not parked yet";
    }
}

TEST(ParkingController, CompletesOnTheFrameTheFiveSecondsAreReached) {
    TripWorld w;
    w.ActivateCrowd();
    ASSERT_TRUE(w.RunUntil([&] { return !w.pickZone->gameObject().activeSelf(); }, 6.0f));
    EXPECT_FLOAT_EQ(w.pickZone->fill(), 1.0f);
    EXPECT_FALSE(w.parking->activeSelf()) << "indicator hidden at once";
    EXPECT_NEAR(w.bus->transform().position().z, 0.5f, 1e-3f) << "snapped to the stop pose";
    // The zone's framing of 20 and 9 must win over the bus's own 12 and 4.
    auto* camera = w.hub->MainCam->GetComponent<ChaseCamera>();
    EXPECT_FLOAT_EQ(camera->distance, 20.0f);
    EXPECT_FLOAT_EQ(camera->height, 9.0f);
}

TEST(ParkingController, LeavingRestartsTheFillFromZero) {
    TripWorld w;
    w.Run(3.0f);
    LeaveZone(w);
    w.Run(0.2f);
    EXPECT_FALSE(w.pickZone->timing());
    EXPECT_FALSE(w.parking->activeSelf());
    EnterZone(w);
    w.Run(1.0f);
    EXPECT_TRUE(w.pickZone->timing());
    EXPECT_NEAR(Fill(w), 0.2f, 0.03f) << "the earlier three seconds do not count";
    // 1 + 3.5 = 4.5 s, still short of five. Had the first three seconds counted, the zone would be
    // gone by now.
    w.Run(3.5f);
    EXPECT_TRUE(w.pickZone->gameObject().activeSelf()) << "4.5 s since re-entry";
}

TEST(ParkingController, NearlyStoppedTimeBarelyFills) {
    TripWorld w;
    w.Run(2.0f * kFrame);
    // 600 frames at this scale add up to about 0.0001 s of game time.
    w.engine->clock().setTimeScale(0.00001f);
    w.Run(10.0f);
    EXPECT_LT(Fill(w), 0.01f);
}

TEST(ParkingController, OnlyPlayerTaggedCollidersCount) {
    TripWorld w;
    w.bus->setTag("Untagged");
    // Six seconds would be enough to complete the parking if the tag were ignored.
    w.Run(6.0f);
    EXPECT_FALSE(w.pickZone->timing());
    EXPECT_TRUE(w.pickZone->gameObject().activeSelf());
}

}  // namespace
}  // namespace busline::test
