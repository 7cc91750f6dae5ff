/*
 * Plays door clips by name through the Animation component and checks the angle of the hinge they
 * turn. The fixture builds a door with a child called Hinge and loads the opening and closing
 * clips from the shipped assets; tests start a clip, run the engine for some time and compare the
 * pose. The last test sets up the same from a scene document instead of code.
 */
#include "AnimTestSupport.h"
#include "anim/AnimTypes.h"
#include "anim/Animation.h"

namespace busline::test {
namespace {

// A scenery door with the shipped legacy clips.
class LegacyDoor : public ::testing::Test {
protected:
    LegacyDoor() : engine({.assetsDir = ShippedAssets(), .echoLog = false}) {
        RegisterAnimTypes(engine.types());
        GameObject& door = engine.world().Create("Door");
        hinge = &engine.world().Create("Hinge", &door.transform()).transform();
        animation = &door.AddComponent<Animation>();
        for (const char* name : {"DoorOpen", "DoorClose"}) {
            animation->clips.push_back({name, AnimationClip::LoadAsset(engine.assets(), name)});
        }
    }
    // Measured from the rest pose and without a sign, so it does not tell which way the door
    // swings.
    float HingeAngle() const { return DegreesBetween(hinge->localRotation(), Euler(0, 0, 0)); }

    Engine engine;
    Transform* hinge = nullptr;
    Animation* animation = nullptr;
};

TEST_F(LegacyDoor, PlaysClipsByNameToTheirEnd) {
    animation->Play("DoorOpen");
    EXPECT_TRUE(animation->IsPlaying("DoorOpen"));
    RunFor(engine, 0.5f);
    // Half a second is halfway to 90 degrees. At an even pace one frame turns the hinge by 1.5
    // degrees, so the tolerance allows for a frame either way.
    EXPECT_NEAR(HingeAngle(), 45.0f, 2.0f);
    RunFor(engine, 0.6f);
    EXPECT_FALSE(animation->IsPlaying());
    EXPECT_NEAR(HingeAngle(), 90.0f, 0.1f);  // a finished clip holds its last pose

    animation->Play("DoorClose");
    RunFor(engine, 1.1f);
    EXPECT_NEAR(HingeAngle(), 0.0f, 0.1f);
}

TEST_F(LegacyDoor, PlayingTheRunningClipAgainDoesNotRewind) {
    animation->Play("DoorOpen");
    RunFor(engine, 0.5f);
    animation->Play("DoorOpen");
    // The two runs make 1.1 seconds, enough to finish the clip. Had the second Play rewound it,
    // the clip would be at 0.6 and still playing.
    RunFor(engine, 0.6f);
    EXPECT_FALSE(animation->IsPlaying());
}

TEST_F(LegacyDoor, StopLeavesThePoseWhereItWas) {
    animation->Play("DoorOpen");
    RunFor(engine, 0.5f);
    animation->Stop();
    const float angle = HingeAngle();
    RunFor(engine, 1.0f);
    EXPECT_FALSE(animation->IsPlaying());
    EXPECT_EQ(HingeAngle(), angle);
}

TEST_F(LegacyDoor, UnknownClipWarnsOnce) {
    animation->Play("DoorSlam");
    animation->Play("DoorSlam");
    EXPECT_FALSE(animation->IsPlaying());
    EXPECT_EQ(CountLines(engine.log(), "no clip named \"DoorSlam\""), 1);
}

TEST_F(LegacyDoor, PlayAutomaticallyStartsTheDefaultClip) {
    GameObject& gate = engine.world().Create("Gate");
    engine.world().Create("Hinge", &gate.transform());
    auto& clipPlayer = gate.AddComponent<Animation>();
    clipPlayer.AddClip(AnimationClip::LoadAsset(engine.assets(), "DoorOpen"));
    clipPlayer.clip = "DoorOpen";
    clipPlayer.playAutomatically = true;
    // The clip and the flag are set before this first frame, which is when automatic play begins.
    engine.Tick(kFrame);
    EXPECT_TRUE(clipPlayer.IsPlaying("DoorOpen"));
}

TEST(LegacyClipScene, ClipsAuthoredByName) {
    TempAssets assets;
    // The scene needs its own index and file, so the shipped animators are copied beside them into
    // one assets folder.
    std::filesystem::copy(ShippedAssets() / "animators", assets.root() / "animators",
                          std::filesystem::copy_options::recursive);
    assets.Write("scenes/scenes.json", R"({"first": "Park", "scenes": [{"name": "Park", "file": "Park.json"}]})");
    assets.Write("scenes/Park.json", R"({"objects": [{"name": "Gate", "tag": "Door",
        "components": [{"type": "Animation", "clips": ["DoorOpen", "DoorClose"], "clip": "DoorOpen", "playAutomatically": true}],
        "children": [{"name": "Hinge"}]}]})");
    Engine engine({.assetsDir = assets.root(), .echoLog = false});
    RegisterAnimTypes(engine.types());
    // Stops the test if the scene fails to load, before the gate pointer is used.
    ASSERT_TRUE(engine.scenes().LoadSceneNow("Park"));
    GameObject* gate = engine.world().Find("Gate");
    RunFor(engine, 1.1f);
    EXPECT_NEAR(DegreesBetween(gate->transform().Find("Hinge")->localRotation(), Euler(0, 0, 0)), 90.0f, 0.1f);
    EXPECT_TRUE(gate->GetComponent<Animation>()->HasClip("DoorClose"));
}

}  // namespace
}  // namespace busline::test
