// The shipped controllers driving poses, as the game uses them.
#include "AnimTestSupport.h"
#include "anim/AnimTypes.h"
#include "anim/Animator.h"
#include "core/SceneManager.h"

namespace busline::test {
namespace {

// Each test gets its own engine on the shipped assets, with the animator types registered in the
// constructor before a figure is built. Tests set parameters on the returned Animator, step the
// engine, then read the state name and the rotation of a named part.
class ShippedAnimator : public ::testing::Test {
protected:
    ShippedAnimator() : engine({.assetsDir = ShippedAssets(), .echoLog = false}) { RegisterAnimTypes(engine.types()); }

    // An object with the named parts below it, animated by `controller`.
    Animator& Figure(const std::string& controller, std::initializer_list<const char*> parts) {
        // The parts hang directly under the root and exist before the controller is assigned. The
        // root takes the controller's name, so one string picks both the asset and the object.
        GameObject& root = engine.world().Create(controller);
        for (const char* part : parts) engine.world().Create(part, &root.transform());
        auto& animator = root.AddComponent<Animator>();
        animator.SetController(LoadController(engine, controller));
        return animator;
    }
    // The result of Find is dereferenced unchecked, so the name has to be one of the parts that
    // were passed to Figure.
    static Transform& Part(Animator& a, const char* name) { return *a.transform().Find(name); }

    Engine engine;
};

TEST_F(ShippedAnimator, DoorHingeSwingsOpenAndClosedWithTheBools) {
    Animator& door = Figure("VehicleDoor", {"Hinge"});
    Transform& hinge = Part(door, "Hinge");
    door.SetBool("DoorOpen", true);
    door.SetBool("DoorClose", false);
    RunFor(engine, 0.5f);
    EXPECT_EQ(door.currentStateName(), "Opening");
    // Halfway through the swing the hinge should be about 37.5 degrees from rest, half of the full
    // 75. The angle has no sign, so the direction of the swing is settled only by the later
    // comparison with -75. Two degrees of slack absorb the frame steps.
    EXPECT_NEAR(DegreesBetween(hinge.localRotation(), Euler(0, 0, 0)), 37.5f, 2.0f);
    // 0.5 s and 0.6 s add up to 1.1 s, enough to finish Opening and settle in Open.
    RunFor(engine, 0.6f);
    EXPECT_EQ(door.currentStateName(), "Open");
    EXPECT_NEAR(DegreesBetween(hinge.localRotation(), Euler(0, -75, 0)), 0.0f, 0.1f);

    // Opening and closing are driven by two separate bools, so both have to be flipped to send the
    // door back.
    door.SetBool("DoorOpen", false);
    door.SetBool("DoorClose", true);
    RunFor(engine, 1.1f);
    EXPECT_EQ(door.currentStateName(), "Closed");
    EXPECT_NEAR(DegreesBetween(hinge.localRotation(), Euler(0, 0, 0)), 0.0f, 0.1f);
}

TEST_F(ShippedAnimator, PoseIsAnOffsetFromTheRestPose) {
    Animator& door = Figure("VehicleDoor", {"Hinge"});
    Transform& hinge = Part(door, "Hinge");
    // The rest rotation is changed after the controller was assigned but before the first frame
    // runs, and it still has to count as the pose that the animation is added to.
    hinge.setLocalRotation(Euler(0, 180, 0));  // a door on the other side of the bus
    door.SetBool("DoorOpen", true);
    RunFor(engine, 1.2f);
    // 180 plus the open offset of -75 gives 105. A pose written as an absolute rotation would end
    // at -75 instead, half a turn away.
    EXPECT_NEAR(DegreesBetween(hinge.localRotation(), Euler(0, 105, 0)), 0.0f, 0.1f);
}

// A door standing open or shut moves nothing: each write would stamp the
// hinge and everything on it, frame after frame.
TEST_F(ShippedAnimator, AHeldPoseWritesNothingAndAMovingOneWritesEachFrame) {
    Animator& door = Figure("VehicleDoor", {"Hinge"});
    Transform& hinge = Part(door, "Hinge");
    struct Phase {
        const char* what;
        bool open;
        float seconds;
        bool moves;
    };
    // The phases run in order on one door and build on each other: it rests shut, is sampled 0.3 s
    // into the swing while still moving, then gets 1.5 s more to come to rest open.
    for (const Phase& p : {Phase{"shut", false, 0.5f, false}, Phase{"opening", true, 0.3f, true}, Phase{"open", true, 1.5f, false}}) {
        SCOPED_TRACE(p.what);
        door.SetBool("DoorOpen", p.open);
        door.SetBool("DoorClose", !p.open);
        RunFor(engine, p.seconds);
        // Both the version and the rotation are sampled, because a write of an unchanged rotation
        // would show up in the version alone.
        const auto stamp = hinge.hierarchyVersion();
        const Quat pose = hinge.localRotation();
        RunFrames(engine, 3);
        EXPECT_EQ(hinge.hierarchyVersion() != stamp, p.moves);
        EXPECT_EQ(hinge.localRotation() != pose, p.moves);
    }
    EXPECT_NEAR(DegreesBetween(hinge.localRotation(), Euler(0, -75, 0)), 0.0f, 0.1f);
}

TEST_F(ShippedAnimator, DisabledDoorKeepsItsPose) {
    Animator& door = Figure("VehicleDoor", {"Hinge"});
    Transform& hinge = Part(door, "Hinge");
    door.SetBool("DoorOpen", true);
    RunFor(engine, 0.5f);
    const Quat halfway = hinge.localRotation();
    door.setEnabled(false);
    RunFor(engine, 2.0f);
    // Equality is exact here, since a disabled animator must not touch the hinge at all. The 2 s
    // wait is longer than the rest of the swing, so an animator that kept running would have
    // reached Open.
    EXPECT_EQ(hinge.localRotation(), halfway);
    EXPECT_EQ(door.currentStateName(), "Opening");
}

// The boarding sequence schedules its steps with the length of the state
// playing at the moment it asks, right after firing the trigger.
TEST_F(ShippedAnimator, PassengerStateLengthsAcrossBoarding) {
    Animator& passenger = Figure("Passenger", {"Body", "Spine", "ArmL", "ArmR", "LegL", "LegR"});
    passenger.SetFloat("Speed", 2.0f);
    // One frame is enough to go from the entry state to Walk, because the Speed condition is
    // tested on the next step and not when the value is set.
    engine.Tick(kFrame);
    EXPECT_EQ(passenger.currentStateName(), "Walk");
    passenger.SetFloat("Speed", 0.0f);
    engine.Tick(kFrame);
    passenger.SetTrigger("OpenDoor");
    EXPECT_EQ(passenger.GetCurrentStateLength(), 1.0f);  // still Idle until the animator steps
    // The trigger takes effect in this step, and the reported length goes from 1 s for Idle to 2 s
    // for ClimbIn. Code that asks before the step gets the Idle length.
    engine.Tick(kFrame);
    EXPECT_EQ(passenger.currentStateName(), "ClimbIn");
    EXPECT_EQ(passenger.GetCurrentStateLength(), 2.0f);
    // ClimbIn lasts 2 s, so 2.1 s carries the passenger past its end and into Sit without another
    // parameter change.
    RunFor(engine, 2.1f);
    EXPECT_EQ(passenger.currentStateName(), "Sit");
    EXPECT_EQ(passenger.GetCurrentStateLength(), 1.0f);
    passenger.SetFloat("Speed", 1.5f);  // alighting: walks out of the seat
    engine.Tick(kFrame);
    EXPECT_EQ(passenger.currentStateName(), "Walk");
}

TEST_F(ShippedAnimator, LimbsSwungByWalkReturnToRestInIdle) {
    Animator& passenger = Figure("Passenger", {"Body", "Spine", "ArmL", "ArmR", "LegL", "LegR"});
    Transform& arm = Part(passenger, "ArmL");
    // The arm gets a position of its own before the first frame, so the last check can tell a
    // restored rest position from one reset to the origin.
    arm.setLocalPosition({-0.3f, 1.4f, 0.0f});
    passenger.SetFloat("Speed", 2.0f);
    RunFor(engine, 0.1f);
    EXPECT_GT(DegreesBetween(arm.localRotation(), Euler(0, 0, 0)), 10.0f);
    passenger.SetFloat("Speed", 0.0f);
    // A single frame must bring the arm all the way back: the tolerance of a thousandth of a
    // degree leaves no room for a gradual blend out of Walk.
    engine.Tick(kFrame);
    EXPECT_EQ(passenger.currentStateName(), "Idle");
    EXPECT_NEAR(DegreesBetween(arm.localRotation(), Euler(0, 0, 0)), 0.0f, 1e-3f);
    EXPECT_EQ(arm.localPosition(), Vec3(-0.3f, 1.4f, 0.0f));
}

TEST_F(ShippedAnimator, ControllerSwapStartsFreshAndReleasesTheOldPose) {
    Animator& figure = Figure("Passenger", {"Body", "Spine", "ArmL", "ArmR", "LegL", "LegR"});
    Transform& leg = Part(figure, "LegL");
    figure.SetTrigger("OpenDoor");
    // 2.2 s covers the 2 s of ClimbIn and leaves the figure in Sit, with the leg bent by more than
    // 80 degrees. The ASSERTs make sure there is a pose to release before the swap.
    RunFor(engine, 2.2f);
    ASSERT_EQ(figure.currentStateName(), "Sit");
    ASSERT_GT(DegreesBetween(leg.localRotation(), Euler(0, 0, 0)), 80.0f);

    // No frame runs between the swap and the checks below, so SetController itself has to enter
    // the new entry state and put the leg back to rest.
    figure.SetController(LoadController(engine, "Avatar"));
    EXPECT_EQ(figure.currentStateName(), "Idle");
    EXPECT_EQ(figure.GetFloat("Speed"), 0.0f);
    EXPECT_NEAR(DegreesBetween(leg.localRotation(), Euler(0, 0, 0)), 0.0f, 1e-3f);
    figure.SetBool("jump", true);  // the avatar's code drives its trigger as a bool
    engine.Tick(kFrame);
    EXPECT_EQ(figure.currentStateName(), "Jump");
    EXPECT_FLOAT_EQ(figure.GetCurrentStateLength(), 0.8f);
    // The swap replaces the set of parameters as well, so a name that worked a moment ago is now
    // unknown and is logged together with the new controller's name.
    figure.SetTrigger("OpenDoor");  // the passenger's parameter is gone
    EXPECT_EQ(CountLines(engine.log(), "\"OpenDoor\" does not exist in \"Avatar\""), 1);
}

TEST_F(ShippedAnimator, StaffStartTheirWorkOnTheirTriggers) {
    struct Case {
        const char* controller;
        const char* trigger;
        const char* workState;
    };
    // Both workers live in the same engine, the second created while the first still exists, so
    // their parameters must not affect each other.
    for (const Case& c : {Case{"FuelAttendant", "Fill", "Filling"}, Case{"Mechanic", "Repair", "Repairing"}}) {
        SCOPED_TRACE(c.controller);
        Animator& worker = Figure(c.controller, {"Spine", "ArmL", "ArmR", "LegL", "LegR"});
        worker.SetFloat("Speed", 1.0f);
        engine.Tick(kFrame);
        worker.SetFloat("Speed", 0.0f);  // arrived at the work spot
        worker.SetTrigger(c.trigger);
        // Two frames leave room for one step out of Walk and another into the work state. The arm
        // must already be more than 45 degrees from rest by then.
        RunFrames(engine, 2);
        EXPECT_EQ(worker.currentStateName(), c.workState);
        EXPECT_GT(DegreesBetween(Part(worker, "ArmR").localRotation(), Euler(0, 0, 0)), 45.0f);
        worker.SetFloat("Speed", 1.0f);  // walks back when the work is done
        engine.Tick(kFrame);
        EXPECT_EQ(worker.currentStateName(), "Walk");
    }
}

TEST_F(ShippedAnimator, MissingPartWarnsOnceAndTheRestStillAnimates) {
    // With no parts given there is no Hinge to pose. The states must still advance to Open, and
    // the many frames of the 1.2 s run may log the missing part only once.
    Animator& door = Figure("VehicleDoor", {});
    door.SetBool("DoorOpen", true);
    RunFor(engine, 1.2f);
    EXPECT_EQ(door.currentStateName(), "Open");
    EXPECT_EQ(CountLines(engine.log(), "no transform \"Hinge\""), 1);
}

TEST(AnimatorScene, SceneFilesReferenceSharedControllers) {
    TempAssets assets;
    // The scene is written for this test, but the controllers are copies of the shipped ones, so
    // the name VehicleDoor resolves inside the temporary assets folder.
    std::filesystem::copy(ShippedAssets() / "animators", assets.root() / "animators",
                          std::filesystem::copy_options::recursive);
    assets.Write("scenes/scenes.json", R"({"first": "Bus", "scenes": [{"name": "Bus", "file": "Bus.json"}]})");
    assets.Write("scenes/Bus.json", R"({"objects": [
        {"name": "FrontDoor", "components": [{"type": "Animator", "runtimeAnimatorController": "VehicleDoor"}],
         "children": [{"name": "Hinge"}]},
        {"name": "RearDoor", "components": [{"type": "Animator", "runtimeAnimatorController": "VehicleDoor", "enabled": false}],
         "children": [{"name": "Hinge"}]}]})");
    Engine engine({.assetsDir = assets.root(), .echoLog = false});
    // The scene file names its component by the string "Animator", so the types have to be
    // registered before the scene loads.
    RegisterAnimTypes(engine.types());
    engine.scenes().LoadSceneNow("Bus");
    auto* front = engine.world().Find("FrontDoor")->GetComponent<Animator>();
    auto* rear = engine.world().Find("RearDoor")->GetComponent<Animator>();
    ASSERT_TRUE(front && rear && front->controller());
    // Two objects that name the same controller must get the same one, while parameters and
    // current state stay with each Animator, as the differing end states show.
    EXPECT_EQ(front->controller(), rear->controller());
    front->SetBool("DoorOpen", true);
    rear->SetBool("DoorOpen", true);
    RunFor(engine, 1.2f);
    EXPECT_EQ(front->currentStateName(), "Open");
    EXPECT_EQ(rear->currentStateName(), "Closed");  // authored disabled: frozen
}

TEST(AnimatorScene, BrokenControllerFailsTheSceneNamingBoth) {
    TempAssets assets;
    // The negative length is the one deliberate mistake. It is in the first state, which is why
    // the expected message points at /states/0/length.
    assets.Write("animators/Door.json", R"({"entry": "Shut", "states": [{"name": "Shut", "length": -1}]})");
    assets.Write("scenes/scenes.json", R"({"first": "Bus", "scenes": [{"name": "Bus", "file": "Bus.json"}]})");
    assets.Write("scenes/Bus.json", R"({"objects": [
        {"name": "Door", "components": [{"type": "Animator", "runtimeAnimatorController": "Door"}]}]})");
    Engine engine({.assetsDir = assets.root(), .echoLog = false});
    RegisterAnimTypes(engine.types());
    EXPECT_FALSE(engine.scenes().LoadSceneNow("Bus"));
    const int line = engine.log().Find("cannot load scene \"Bus\"");
    // The index must be checked before the cast below, as a negative value would turn into a huge
    // unsigned one.
    ASSERT_GE(line, 0);
    const std::string& what = engine.log().lines()[static_cast<std::size_t>(line)].text;
    // A single log line has to carry both the scene file and the controller file with the path to
    // the bad value, so that an author can find the mistake from it alone.
    EXPECT_NE(what.find("Bus.json"), std::string::npos) << what;
    EXPECT_NE(what.find("Door.json: /states/0/length"), std::string::npos) << what;
}

}  // namespace
}  // namespace busline::test
