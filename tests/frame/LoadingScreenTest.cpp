/*
 * Covers the pieces of a loading screen: the fade, the progress text, the choice of one animated
 * icon, and the components that start a scene load. Fade and icon tests build their objects by
 * hand and advance in frames of 1/60 s. The loader tests run on a small project written to a
 * scratch folder, where one listed scene cannot be parsed. Outcomes are read from component state,
 * the active scene and the log.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FrameFixture.h"
#include "frame/ASyncSceneLoader.h"
#include "frame/HDK_UIFade.h"
#include "frame/LoadCustomSceneOnStartWithSceneName.h"
#include "frame/LoadingAnimationSelector.h"
#include "ui/CanvasGroup.h"

namespace busline::test {
namespace {

using LoadingScreenTest = FrameTest;

TEST_F(LoadingScreenTest, AFadeMovesAlphaAtItsSpeedAndRestsAtTheEnds) {
    GameObject& panel = e().world().Create("Panel");
    auto& group = panel.AddComponent<CanvasGroup>();
    group.setAlpha(0.0f);
    auto& fade = panel.AddComponent<HDK_UIFade>();
    fade.FadeIn();
    Step(30);  // 0.5 s at 1.5 per second
    // One frame moves alpha by 1.5 / 60 = 0.025, so the tolerance lets the fade run one frame
    // early or late.
    EXPECT_NEAR(group.alpha(), 0.75f, 0.03f);
    // Another half second would carry alpha to 1.5, so this shows that it stops at 1.
    Step(30);
    EXPECT_FLOAT_EQ(group.alpha(), 1.0f);

    fade.FadeOut();
    // The direction flags switch within the call, before any frame has run.
    EXPECT_FALSE(fade.TextIn);
    EXPECT_TRUE(fade.TextOut);
    // Twenty frames are a third of a second: 1 - 1.5 / 3 = 0.5. The 60 after them would lead to
    // -1, and alpha must rest at 0.
    Step(20);
    EXPECT_NEAR(group.alpha(), 0.5f, 0.03f);
    Step(60);
    EXPECT_FLOAT_EQ(group.alpha(), 0.0f);
    EXPECT_EQ(ErrorCount(), 0);
}

TEST_F(LoadingScreenTest, AFadeWithoutACanvasGroupSaysWhichObject) {
    // The component is added without the group it needs. Several frames must pass without a crash,
    // and the error must quote the object's name so it can be found in a scene.
    e().world().Create("Bare Panel").AddComponent<HDK_UIFade>().FadeIn();
    Step(3);
    EXPECT_NE(Errors().find("\"Bare Panel\""), std::string::npos) << Errors();
}

TEST(ProgressReadout, IsATruncatedWholePercentage) {
    // Cutting off instead of rounding keeps 0.999 at 99, so 100 appears only on completion. The
    // float nearest to 0.9 lies slightly below it, and truncating its exact product of 89.9999976
    // would give 89 where 90 is wanted, so the precision of the multiplication matters.
    const std::vector<std::pair<float, std::string>> cases = {
        {0.0f, "0"}, {0.3f, "30"}, {0.899f, "89"}, {0.9f, "90"}, {0.999f, "99"}, {1.0f, "100"}};
    for (const auto& [progress, text] : cases) EXPECT_EQ(ASyncSceneLoader::ProgressReadout(progress), text) << progress;
}

class AnimationSelectorTest : public LoadingScreenTest {
protected:
    AnimationSelectorTest() : holder(e().world().Create("Animations")) {}
    GameObject& Child(const std::string& name, const std::string& tag) {
        GameObject& child = e().world().Create(name, &holder.transform());
        child.setTag(tag);
        return child;
    }
    // Refers to an object in the engine the base class built, so a test on this fixture must not
    // call UseAssets, which destroys that engine.
    GameObject& holder;
};

TEST_F(AnimationSelectorTest, ShowsOnlyTheChosenIconAndComplainsOnceWhileSeveralRemain) {
    // A Ref turns false once its object is destroyed, which lets the test ask after Finalize which
    // icons are left.
    Ref<GameObject> wheel = Child("Wheel", "AnimatedIcon");
    Ref<GameObject> label = Child("Label", "Untagged");
    Ref<GameObject> bus = Child("Bus", "AnimatedIcon");
    Ref<GameObject> dots = Child("Dots", "AnimatedIcon");
    auto& selector = holder.AddComponent<LoadingAnimationSelector>();
    // The index counts tagged children only: Wheel is 0, Bus is 1 and Dots is 2, although Label
    // sits between the first two.
    selector.LoadedAnimationIndex = 1;
    Step(5);

    EXPECT_EQ(selector.names, (std::vector<std::string>{"Wheel", "Bus", "Dots"}));
    EXPECT_EQ(selector.GetLength(), 3);
    EXPECT_FALSE(wheel->activeSelf());
    EXPECT_TRUE(bus->activeSelf());
    EXPECT_FALSE(dots->activeSelf());
    EXPECT_TRUE(label->activeSelf()) << "untagged children are not the selector's";
    // Five frames with three icons left give one complaint, not five.
    EXPECT_EQ(LineCount("Havent Finalized Loading Screen Animation Yet !!"), 1);

    // The icons that were not chosen are destroyed, not just hidden, and their references are
    // empty without a step in between.
    selector.Finalize();
    EXPECT_FALSE(wheel);
    EXPECT_FALSE(dots);
    ASSERT_TRUE(bus);
    EXPECT_TRUE(label);
    EXPECT_EQ(selector.GetLength(), 1);
    Step(5);
    EXPECT_EQ(selector.names, (std::vector<std::string>{"Bus"}));
    EXPECT_EQ(LineCount("Havent Finalized Loading Screen Animation Yet !!"), 1) << "a finalized screen is quiet";
}

TEST_F(AnimationSelectorTest, ASingleIconIsQuiet) {
    Ref<GameObject> wheel = Child("Wheel", "AnimatedIcon");
    holder.AddComponent<LoadingAnimationSelector>();
    Step(3);
    EXPECT_TRUE(wheel->activeSelf());
    EXPECT_EQ(ErrorCount(), 0);
}

// A small project of its own, so a target scene can be broken on purpose.
class LoaderProjectTest : public LoadingScreenTest {
protected:
    LoaderProjectTest() {
        project.Write("scenes/scenes.json", R"({"first": "Loading", "scenes": [
            {"name": "Loading", "file": "Loading.json"}, {"name": "MainMenu", "file": "MainMenu.json"},
            {"name": "Garage", "file": "Garage.json"}, {"name": "Broken", "file": "Broken.json"}]})");
        project.Write("scenes/Loading.json", R"({"objects": [{"id": "loader", "name": "Loader",
            "components": [{"type": "ASyncSceneLoader"}, {"type": "LoadCustomSceneOnStart", "Loader": "loader"}]}]})");
        project.Write("scenes/MainMenu.json", R"({"objects": [{"name": "Menu"}]})");
        project.Write("scenes/Garage.json", R"({"objects": [{"name": "Garage"}]})");
        // The text ends in the middle of an object, so the scene is listed in scenes.json but
        // fails when its file is parsed.
        project.Write("scenes/Broken.json", R"({"objects": [{"name": "Half", )");
        UseAssets(project.path());
    }
    ScratchFolder project;
};

TEST_F(LoaderProjectTest, ATargetThatFailsToLoadFallsBackToTheMainMenu) {
    // The loading scene's starter takes its target from this preference, so it has to be set
    // before that scene is loaded.
    e().prefs().SetString("VELMSceneToLoadName", "Broken");
    ASSERT_TRUE(e().scenes().LoadSceneNow("Loading"));
    EXPECT_TRUE(RunUntil([&] { return ActiveIs("MainMenu"); }, 5.0)) << Errors();
    // Reaching the main menu would not show why it was reached; the message ties it to the failed
    // target.
    EXPECT_NE(Errors().find("\"Broken\" failed to load; going to \"MainMenu\""), std::string::npos) << Errors();
}

TEST_F(LoaderProjectTest, TheNamedStarterLoadsItsOwnSceneNotTheStoredOne) {
    e().prefs().SetString("VELMSceneToLoadName", "MainMenu");
    GameObject& loader = e().world().Create("Loader");
    auto& async = loader.AddComponent<ASyncSceneLoader>();
    auto& starter = loader.AddComponent<LoadCustomSceneOnStartWithSceneName>();
    EXPECT_EQ(starter.SceneName, "MainMenu");
    // Both the stored name and the starter's default are MainMenu, so arriving at Garage proves
    // that this field decided. It is set before the first step, which is when the starter gets to
    // run.
    starter.SceneName = "Garage";
    starter.Loader = &async;
    const auto scenes = ScenesUntil([&] { return ActiveIs("Garage"); });
    EXPECT_EQ(scenes.back(), "Garage");
    EXPECT_EQ(ErrorCount(), 0) << Errors();
}

}  // namespace
}  // namespace busline::test
