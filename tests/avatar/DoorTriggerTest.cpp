/*
 * Checks when the driver's door button is offered, by moving bodies in and out of a trigger box
 * and reading the button's active flag. The fixture builds the hub first and the trigger second,
 * since the door component has to find the hub by itself. Each move is followed by a few frames,
 * because the flag changes through trigger callbacks that arrive while the world is stepped.
 */
#include <gtest/gtest.h>

#include "AvatarFixture.h"
#include "avatar/ThirdPersonController.h"
#include "avatar/VehicleEnterExitTPC.h"
#include "gameplay/GameplayController.h"
#include "gameplay/GameplayTypes.h"

namespace busline::test {
namespace {

// A hub holding the door button and the chase camera, and a door trigger
// 2 m square centred 5 m ahead of the origin.
struct DriverDoor : AvatarWorld {
    GameObject& doorButton = world().Create("Vehicle_DoorButton");
    GameObject& chaseCamera = world().Create("MainCam");
    GameplayController* hub = nullptr;
    VehicleEnterExitTPC* door = nullptr;

    DriverDoor() {
        RegisterGameplayTypes(engine->types());
        GameObject& hubObject = world().Create("GameplayController");
        // Kept inactive while its references are filled in, so that activation finds the button
        // and camera already set.
        hubObject.SetActive(false);
        hub = &hubObject.AddComponent<GameplayController>();
        hub->Vehicle_DoorButton = doorButton;
        hub->MainCam = chaseCamera;
        hubObject.SetActive(true);

        GameObject& trigger = world().Create("DriverDoorTrigger");
        // Inactive again during setup: the box has its size and trigger flag before it goes live,
        // and the door component starts with the hub in place.
        trigger.SetActive(false);
        trigger.transform().setPosition({0, 1, 5});
        auto& box = trigger.AddComponent<BoxCollider>();
        box.size = {2, 2, 2};
        box.isTrigger = true;
        door = &trigger.AddComponent<VehicleEnterExitTPC>();
        trigger.SetActive(true);
    }
    // Moves the body itself rather than the transform, then runs 0.1 s so that the enter or exit
    // callbacks are delivered before the caller looks. The trigger spans z 4 to 6, so z = 5 is
    // inside and z = 0 outside.
    void Place(GameObject& who, float z, float x = 0.0f) {
        who.GetComponent<Rigidbody>()->SetPose({x, 0.9f, z}, Quat{1, 0, 0, 0});
        Run(0.1f);
    }
};

TEST(VehicleEnterExitTPC, HidesTheDoorButtonAndTheChaseCameraAtCreation) {
    DriverDoor d;
    EXPECT_EQ(d.door->gpController.get(), d.hub);
    EXPECT_FALSE(d.doorButton.activeSelf());
    EXPECT_FALSE(d.chaseCamera.activeSelf());
}

TEST(VehicleEnterExitTPC, ShowsTheDoorButtonWhileThePlayerStandsAtTheDoor) {
    DriverDoor d;
    GameObject& avatar = d.Avatar();
    d.Run(0.1f);
    EXPECT_FALSE(d.doorButton.activeSelf());
    d.Place(avatar, 5.0f);
    EXPECT_TRUE(d.doorButton.activeSelf());
    d.Place(avatar, 0.0f);
    EXPECT_FALSE(d.doorButton.activeSelf());
    d.Place(avatar, 5.0f);  // coming back offers it again
    EXPECT_TRUE(d.doorButton.activeSelf());
    EXPECT_FALSE(d.chaseCamera.activeSelf());
}

TEST(VehicleEnterExitTPC, IgnoresAnythingNotTaggedPlayer) {
    DriverDoor d;
    GameObject& passenger = d.Avatar(-0.6f, 0);
    passenger.setTag("Passenger");
    d.Run(0.1f);
    // The two stand at x = -0.6 and 0.6, apart from each other yet both within the box's -1 to 1.
    d.Place(passenger, 5.0f, -0.6f);
    EXPECT_FALSE(d.doorButton.activeSelf());

    // Someone else leaving does not take the button from the player.
    GameObject& avatar = d.Avatar(0.6f, 0);
    d.Place(avatar, 5.0f, 0.6f);
    ASSERT_TRUE(d.doorButton.activeSelf());
    d.Place(passenger, 0.0f, -0.6f);
    EXPECT_TRUE(d.doorButton.activeSelf());
}

TEST(VehicleEnterExitTPC, WalkingUpToTheDoorOffersTheButton) {
    DriverDoor d;
    GameObject& avatar = d.Avatar();
    auto& controller = avatar.AddComponent<ThirdPersonController>();
    controller.speed = 0.5f;
    d.Stick(0, 1);
    // Stops at the first frame that shows the button, or gives up after 120 frames.
    for (int i = 0; i < 120 && !d.doorButton.activeSelf(); ++i) d.engine->Tick(kFrame);
    EXPECT_TRUE(d.doorButton.activeSelf());
    // The trigger's near face is at z = 4 and the capsule touches it slightly earlier, so a button
    // shown before z = 3 would have come too soon.
    EXPECT_GT(avatar.transform().position().z, 3.0f);
}

}  // namespace
}  // namespace busline::test
