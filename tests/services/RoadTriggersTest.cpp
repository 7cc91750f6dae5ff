/*
 * Puts a bus into tagged trigger volumes and checks what the road components do in answer: record
 * a place to reset to, warn and fail on game-over ground, fire callbacks, and work barriers and
 * garage parts. The first three tests move the bus by pose and run frames so that the engine
 * reports the contacts; the last two call the contact handlers directly and run frames only for
 * cool-downs and removal. The spot at z -100 touches none of the volumes, so moving there ends
 * every contact.
 */
#include <gtest/gtest.h>

#include "anim/AnimTypes.h"
#include "anim/Animator.h"
#include "anim/AnimatorController.h"
#include "bodies/BodiesTypes.h"
#include "bodies/Collision.h"
#include "bodies/Colliders.h"
#include "bodies/Rigidbody.h"
#include "core/Engine.h"
#include "core/GameObject.h"
#include "core/World.h"
#include "gameplay/GameplayController.h"
#include "gameplay/GameplayScreensHandler.h"
#include "gameplay/GameplayTypes.h"
#include "services/BarrierController.h"
#include "services/CollisionAndTriggerHandler.h"
#include "services/GarageController.h"
#include "services/GetCarPositionOnRoad.h"
#include "services/GroundCollider.h"
#include "services/HideObjectOnTrigger.h"
#include "services/ServicesTypes.h"
#include "ui/UiTypes.h"

namespace busline::test {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

Quat Yaw(float degrees) { return glm::angleAxis(glm::radians(degrees), Vec3(0, 1, 0)); }
// Counts lines equal to the text, not lines that merely contain it, so the expected number of
// reactions is exact.
int Count(const Log& log, const std::string& text) {
    int n = 0;
    for (const auto& line : log.lines()) n += line.text == text ? 1 : 0;
    return n;
}

// Takes the heading from where forward (+z) ends up: 0 faces +z and 90 faces +x. The result lies
// in -180..180 and a half turn may come out with either sign, so callers compare through a
// remainder or an absolute value.
float YawOf(const Quat& q) {
    const Vec3 f = q * Vec3(0, 0, 1);
    return glm::degrees(std::atan2(f.x, f.z));
}

// A hub with a level start pose, the failed screen, a kinematic bus tagged
// "Player" carrying the road components, two "OnRoad" stretches and a patch
// of "GroundCol" ground far to the side.
class RoadTriggersTest : public ::testing::Test {
protected:
    RoadTriggersTest() {
        RegisterUiTypes(engine.types());
        RegisterBodiesTypes(engine.types());
        RegisterAnimTypes(engine.types());
        RegisterGameplayTypes(engine.types());
        RegisterServicesTypes(engine.types());
        World& world = engine.world();
        failed = &world.Create("GameFailScreen");  // found by its name, then hidden
        world.Create("Screens").AddComponent<GameplayScreensHandler>();
        warning = &world.Create("OffRoadWarning");
        warning->SetActive(false);
        start = &world.Create("Level start");
        start->transform().SetPositionAndRotation({5, 0, -50}, Yaw(90));
        hub = &world.Create("Hub").AddComponent<GameplayController>();
        hub->Levels.resize(1);
        hub->Levels[0].PlayerPosition = &start->transform();
        bus = &world.Create("Bus");
        bus->setTag("Player");
        auto& box = bus->AddComponent<BoxCollider>();
        box.size = {2.5f, 2.0f, 10.0f};
        box.center = {0, 1, 0};
        box.setEnabled(false);  // re-added with the size above
        box.setEnabled(true);
        body = &bus->AddComponent<Rigidbody>();
        // Kinematic, so the bus stays exactly where a test puts it and neither falls nor is
        // pushed.
        body->setKinematic(true);
        hub->currentVehicle = bus;
        recorder = &bus->AddComponent<GetCarPositionOnRoad>();
        ground = &bus->AddComponent<GroundCollider>();
        northbound = &Volume("OnRoad 1", "OnRoad", {0, 1, 0}, {8, 2, 25}, 0.0f);
        // Turned by 90 degrees, so its 25 m length runs along world x and its 8 m width along
        // world z.
        eastbound = &Volume("OnRoad 2", "OnRoad", {60, 1, 0}, {8, 2, 25}, 90.0f);
        Volume("GroundCol 1", "GroundCol", {0, 0, 200}, {40, 3, 40}, 0.0f);
        Volume("Untagged patch", "Untagged", {0, 0, 400}, {40, 3, 40}, 0.0f);
        MoveBus({0, 0, -100}, 0.0f);
    }
    GameObject& Volume(const std::string& name, const std::string& tag, Vec3 at, Vec3 size, float yaw) {
        GameObject& o = engine.world().Create(name);
        o.setTag(tag);
        o.transform().SetPositionAndRotation(at, Yaw(yaw));
        auto& box = o.AddComponent<BoxCollider>();
        box.isTrigger = true;
        box.size = size;
        box.setEnabled(false);  // re-added with the size above
        box.setEnabled(true);
        return o;
    }
    void MoveBus(Vec3 at, float yaw) {
        body->SetPose(at, Yaw(yaw));
        // Three frames let the contacts of the new pose be reported; they also cost 0.05 s, which
        // timed tests must count.
        Run(3 * kFrame);
    }
    void Run(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60.0f + 0.5f); ++i) engine.Tick(kFrame);
    }

    Engine engine{EngineConfig{.assetsDir = BUSLINE_ASSETS_DIR, .echoLog = false}};
    GameObject *failed = nullptr, *warning = nullptr, *start = nullptr, *bus = nullptr;
    GameObject *northbound = nullptr, *eastbound = nullptr;
    GameplayController* hub = nullptr;
    Rigidbody* body = nullptr;
    GetCarPositionOnRoad* recorder = nullptr;
    GroundCollider* ground = nullptr;
};

TEST_F(RoadTriggersTest, EachStretchDrivenIntoOverwritesTheResetPlaceAndHeading) {
    // The recorded heading is the stretch's own direction, in whichever sense lies nearer the bus:
    // 10 degrees gives 0, 175 gives 180, and 80 on the turned stretch gives 90. Across the road
    // the limit is 8 / 2 - 1.5 = 2.5 m from the middle line, so x 3.9 becomes 2.5, and on the
    // turned stretch z 4.5 becomes 2.5 while x 58 is kept.
    struct Case {
        Vec3 at;
        float busYaw;
        Vec3 recorded;
        float heading;
    };
    // x beyond the stretch's side is pulled back onto it (8 m wide, 1.5 m margin).
    for (const Case& c : {Case{{1, 0, 3}, 10.0f, {1, 0, 3}, 0.0f}, Case{{-1, 0, -4}, 175.0f, {-1, 0, -4}, 180.0f},
                          Case{{58, 0, 4.5f}, 80.0f, {58, 0, 2.5f}, 90.0f}, Case{{3.9f, 0, 0}, 0.0f, {2.5f, 0, 0}, 0.0f}}) {
        // Recording is tested on entry, and neighbouring cases can share a stretch, so the bus
        // leaves before each one.
        MoveBus({0, 0, -100}, 0.0f);  // out of every stretch
        MoveBus(c.at, c.busYaw);
        EXPECT_NEAR(glm::distance(hub->carCurrentPositions, c.recorded), 0.0f, 1e-3f) << c.at.x << "," << c.at.z;
        EXPECT_NEAR(std::remainder(YawOf(hub->carCurrentRotation) - c.heading, 360.0f), 0.0f, 1e-3f) << c.busYaw;
        EXPECT_NEAR(YawOf(bus->transform().rotation()), c.busYaw, 1e-3f) << "the bus itself is not turned";
    }
    EXPECT_TRUE(engine.log().Contains("car position: "));
}

TEST_F(RoadTriggersTest, ResetPutsTheBusUprightAtRestOnItsLastStretchOrElseAtTheLevelStart) {
    // A reset puts the bus 0.3 m above the stored place, so both expected heights are 0.3 although
    // the stored ones are 0.
    hub->ResetCar();
    EXPECT_NEAR(glm::distance(bus->transform().position(), Vec3(5, 0.3f, -50)), 0.0f, 1e-3f) << "no checkpoint passed yet";
    EXPECT_NEAR(YawOf(bus->transform().rotation()), 90.0f, 1e-3f);

    MoveBus({0, 0, 5}, 180.0f);
    body->setKinematic(false);
    body->SetPose({30, 2, 30}, Yaw(40) * glm::angleAxis(1.4f, Vec3(0, 0, 1)));  // rolled over, off the road
    body->setVelocity({8, -3, 2});
    body->setAngularVelocity({1, 2, 3});
    // No frame runs between this call and the checks, so the reset itself has to place, level and
    // stop the bus.
    hub->ResetCar();
    EXPECT_NEAR(glm::distance(bus->transform().position(), Vec3(0, 0.3f, 5)), 0.0f, 1e-3f);
    EXPECT_NEAR((bus->transform().rotation() * Vec3(0, 1, 0)).y, 1.0f, 1e-4f) << "upright";
    EXPECT_NEAR(std::abs(YawOf(bus->transform().rotation())), 180.0f, 1e-3f);
    EXPECT_EQ(glm::length(body->velocity()), 0.0f);
    EXPECT_EQ(glm::length(body->angularVelocity()), 0.0f);
}

TEST_F(RoadTriggersTest, GameOverGroundWarnsFirstAndFailsOnlyIfTheBusStaysOn) {
    // The limit is pinned between 1.1 s, which is forgiven, and 1.3 s, which fails.
    struct Case {
        float secondsOff;
        bool fails;
    };
    for (const Case& c : {Case{0.5f, false}, Case{1.1f, false}, Case{1.3f, true}}) {
        failed->SetActive(false);
        MoveBus({0, 0, 200}, 0.0f);
        EXPECT_TRUE(warning->activeSelf()) << "warned on the way off";
        // MoveBus has already spent three of the frames off the road: of 0.5 s, 0.05 s is gone and
        // 27 frames remain.
        Run(c.secondsOff - 3 * kFrame);
        MoveBus({0, 0, -100}, 0.0f);
        EXPECT_FALSE(warning->activeSelf());
        // Waits well past the limit, so a failure still pending after the bus came back would show
        // up here.
        Run(2.0f);
        EXPECT_EQ(failed->activeSelf(), c.fails) << c.secondsOff << " s off the road";
    }
    EXPECT_TRUE(engine.log().Contains("ground"));
    failed->SetActive(false);
    MoveBus({0, 0, 400}, 0.0f);
    Run(3.0f);
    EXPECT_FALSE(warning->activeSelf()) << "other ground is not game-over ground";
    EXPECT_FALSE(failed->activeSelf());
}

TEST_F(RoadTriggersTest, TheHandlerReactsOnceThenRestsThreeSecondsPerChannel) {
    GameObject& gate = Volume("Gate", "Untagged", {0, 1, 600}, {8, 3, 8}, 0.0f);
    auto& handler = gate.AddComponent<CollisionAndTriggerHandler>();
    handler.comparingTag = "Player";
    // These two flags switch a channel on and also show whether it is armed: a reaction clears its
    // own flag and the end of the cool-down sets it again.
    handler.isTriggerToBeCalled = true;
    handler.isCollisionToBeCalled = true;
    GameObject& counter = engine.world().Create("Counter");
    counter.SetActive(false);
    // Names the target, the type, the operation and its argument. Running it activates the
    // counter, which is how a reaction is observed.
    handler.triggerCallBack.push_back({&counter, "GameObject", "SetActive", OpArg(true)});
    GameObject& stranger = engine.world().Create("Stranger");
    stranger.setTag("Passenger");
    Collider& strangerBox = stranger.AddComponent<BoxCollider>();
    auto enter = [&](Collider& who) {
        counter.SetActive(false);
        handler.OnTriggerEnter(who);
        return counter.activeSelf();
    };
    Collider& busBox = *bus->GetComponent<BoxCollider>();
    EXPECT_FALSE(enter(strangerBox)) << "another tag neither fires nor cools down";
    EXPECT_TRUE(enter(busBox));
    Run(2.9f);
    EXPECT_FALSE(enter(busBox)) << "within three seconds";
    Run(0.2f);
    EXPECT_TRUE(enter(busBox)) << "re-armed after three seconds";

    Collision hit;
    hit.gameObject = bus;
    handler.OnCollisionEnter(hit);
    EXPECT_FALSE(handler.isCollisionToBeCalled);
    EXPECT_FALSE(handler.isTriggerToBeCalled) << "the trigger channel still rests from its own contact";
    Run(3.1f);
    EXPECT_TRUE(handler.isCollisionToBeCalled);
    // Only the two accepted entries by the bus are logged; the stranger's and the early one leave
    // no line.
    EXPECT_EQ(Count(engine.log(), "Trigger Called"), 2);
    EXPECT_EQ(Count(engine.log(), "Collision called"), 1);

    handler.isDestroyAfterTrigger = true;
    EXPECT_TRUE(enter(busBox));
    Run(kFrame);
    // Asked through the gate, because `handler` refers to a component that no longer exists by
    // now.
    EXPECT_EQ(gate.GetComponent<CollisionAndTriggerHandler>(), nullptr) << "removed after its one reaction";
    Run(3.5f);  // the dropped re-arm runs nothing
}

TEST_F(RoadTriggersTest, BarrierGarageShutterAndHiddenObjectsAnswerTheBus) {
    GameObject& arm = engine.world().Create("Arm");
    auto& armAnimator = arm.AddComponent<Animator>();
    armAnimator.SetController({"Barrier", AnimatorController::LoadAsset(engine.assets(), "Barrier")});
    GameObject& barrierZone = Volume("Barrier", "Untagged", {0, 1, 800}, {6, 3, 6}, 0.0f);
    barrierZone.AddComponent<BarrierController>().Barrier = &arm;
    auto& barrier = *barrierZone.GetComponent<BarrierController>();
    GameObject& other = engine.world().Create("Other");
    Collider& otherBox = other.AddComponent<BoxCollider>();
    Collider& busBox = *bus->GetComponent<BoxCollider>();
    barrier.OnTriggerStay(busBox);
    // Two colliders are inside now, yet one exit is enough to close the barrier; it stays down
    // only until the next stay call opens it again.
    barrier.OnTriggerStay(otherBox);
    EXPECT_TRUE(armAnimator.GetBool("Open"));
    barrier.OnTriggerExit(otherBox);
    EXPECT_FALSE(armAnimator.GetBool("Open")) << "drops as one of two leaves";
    EXPECT_TRUE(armAnimator.GetBool("Close"));
    barrier.OnTriggerStay(busBox);
    EXPECT_TRUE(armAnimator.GetBool("Open")) << "and lifts again on the next step with the bus still inside";
    EXPECT_FALSE(armAnimator.GetBool("Close"));

    GameObject& shutter = engine.world().Create("Shutter");
    auto& shutterAnimator = shutter.AddComponent<Animator>();
    // Starts disabled so that being enabled is the visible effect: the garage sets its shutter
    // going that way, and the door below works alike.
    shutterAnimator.setEnabled(false);
    GameObject& cone = engine.world().Create("Cone");
    GameObject& door = engine.world().Create("Door");
    auto& doorAnimator = door.AddComponent<Animator>();
    doorAnimator.setEnabled(false);
    GameObject& garageZone = engine.world().Create("Garage");
    auto& garage = garageZone.AddComponent<GarageController>();
    garage.Shutter = &shutterAnimator;
    auto& hide = garageZone.AddComponent<HideObjectOnTrigger>();
    hide.ObjectToHide = &cone;
    hide.Door = &door;
    // The outcome is read once, after both entries, so the second must not undo what the first
    // did.
    for (Collider* who : {&otherBox, &busBox}) {
        garage.OnTriggerEnter(*who);
        hide.OnTriggerEnter(*who);
    }
    EXPECT_TRUE(shutterAnimator.enabled());
    EXPECT_FALSE(cone.activeSelf());
    EXPECT_TRUE(doorAnimator.enabled());
}

}  // namespace
}  // namespace busline::test
