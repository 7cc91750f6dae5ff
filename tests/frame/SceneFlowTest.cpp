/*
 * Follows the game from scene to scene: the splash to the menu, and a requested level through the
 * animated loading scene. LoadLevel saves the requested name in the preferences and opens the
 * loading scene, which reads that name and switches to it, so tests that open the loading scene
 * directly must save a name first. Time advances by engine steps, and the checks compare the order
 * of active scenes and the engine's clock. The loading screen's objects outlive the switch for a
 * moment, which one test follows frame by frame.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "FrameFixture.h"
#include "frame/ASyncSceneLoader.h"
#include "frame/VELMApplication.h"
#include "frame/VELMInGameLoading.h"
#include "ui/CanvasGroup.h"
#include "ui/Image.h"
#include "ui/Text.h"

namespace busline::test {
namespace {

constexpr const char* kLoading = "VELMInGameLoadingAnimated";

using SceneFlowTest = FrameTest;

TEST_F(SceneFlowTest, TheSplashGoesStraightToTheMainMenuAfterItsAnimationAndABeat) {
    ASSERT_EQ(e().scenes().firstScene(), "Splash");
    ASSERT_TRUE(e().scenes().LoadSceneNow("Splash"));
    Step();
    const double started = e().clock().time();
    const auto scenes = ScenesUntil([&] { return !ActiveIs("Splash"); });
    const double lasted = e().clock().time() - started;
    EXPECT_EQ(scenes, (std::vector<std::string>{"Splash", "MainMenu"}));
    // AnimationTime 1 + 0.2 s; the load lands at the end of the frame that reaches it.
    EXPECT_GE(lasted, 1.2 - 1e-6);
    // The switch can happen only at the end of a frame, so it may come up to one frame after 1.2
    // s. The tiny margin absorbs rounding from adding up frame times.
    EXPECT_LT(lasted, 1.2 + kFrame + 1e-6);
    EXPECT_EQ(ErrorCount(), 0) << Errors();
}

// The two names differ where an alternative spelling is requested: GamePlay is saved as given but
// the scene reached is Gameplay.
struct HandOver {
    const char* requested;
    const char* reached;
};

TEST_F(SceneFlowTest, LoadLevelStoresTheTargetAndPassesThroughTheLoadingScene) {
    const std::vector<HandOver> cases = {
        {"LevelSelection", "LevelSelection"}, {"Gameplay", "Gameplay"},      {"GamePlay", "Gameplay"},
        {"ProductPurchase", "ProductPurchase"}, {"MainMenu", "MainMenu"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.requested);
        // Each row starts from the menu again, so the first entry of the expected sequence is the
        // same for all of them.
        ASSERT_TRUE(e().scenes().LoadSceneNow("MainMenu"));
        Step();
        VELMApplication::LoadLevel(c.requested);
        EXPECT_EQ(e().prefs().GetString("VELMSceneToLoadName"), c.requested);
        // Remembers that the loading scene has been seen. Without it the condition "not in the
        // loading scene" would already be true at the start, while the menu is still active.
        bool left = false;
        const auto scenes = ScenesUntil([&] {
            left = left || ActiveIs(kLoading);
            return left && !ActiveIs(kLoading);
        });
        EXPECT_EQ(scenes, (std::vector<std::string>{"MainMenu", kLoading, c.reached}));
    }
    EXPECT_EQ(ErrorCount(), 0) << Errors();
}

bool IsWholeNumber(const std::string& s) {
    // The unsigned char parameter matters: std::isdigit is undefined for negative values, which a
    // plain char can have. The empty string is ruled out separately because all_of is true for it.
    return !s.empty() && std::all_of(s.begin(), s.end(), [](unsigned char ch) { return std::isdigit(ch); });
}

TEST_F(SceneFlowTest, TheLoadingScreenFadesInAndCountsUpInWholeNumbers) {
    e().prefs().SetString("VELMSceneToLoadName", "LevelSelection");
    ASSERT_TRUE(e().scenes().LoadSceneNow(kLoading));
    Step();  // the loader starts and shows its panel
    GameObject* panel = e().world().Find("LoadingCanvas/LoadingPanel");
    GameObject* black = e().world().Find("LoadingCanvas/BlackCover");
    GameObject* bar = e().world().Find("LoadingCanvas/LoadingPanel/LoadingBar");
    ASSERT_TRUE(panel && black && bar);
    Ref<Text> readout = panel->transform().Find("LoadingPercentage")->gameObject().GetComponent<Text>();
    ASSERT_TRUE(readout);
    // Held as Ref because these components are destroyed during the test; a Ref can be asked
    // whether its object still exists, which a raw pointer cannot.
    Ref<CanvasGroup> panelGroup = panel->GetComponent<CanvasGroup>();
    Ref<CanvasGroup> blackGroup = black->GetComponent<CanvasGroup>();
    Ref<Image> fill_ = bar->GetComponent<Image>();
    EXPECT_EQ(fill_->type, ImageType::Filled) << "a fill amount only shows on a filled image";

    std::vector<std::string> shown{readout->text};
    // Each starts at the opposite of what is expected at the end, so a loop that never ran its
    // body would fail the final checks.
    float panelAlpha = 0.0f, blackAlpha = 1.0f, highestFill = 0.0f;
    bool blocked = false;
    // The scene is tested after each step and before the components are read, so nothing is read
    // once the next scene has taken over. The time limit ends a load that never finishes.
    for (Step(); ActiveIs(kLoading) && e().clock().time() < 5.0; Step()) {
        panelAlpha = panelGroup->alpha();
        blackAlpha = blackGroup->alpha();
        blocked = panelGroup->blocksRaycasts;
        const std::string text = readout->text;
        ASSERT_TRUE(IsWholeNumber(text)) << "\"" << text << "\"";
        // Repeats are dropped, which is what allows the strictly rising comparison further down.
        if (text != shown.back()) shown.push_back(text);
        // The bar shows what the readout says, from empty.
        const float fill = fill_->fillAmount();
        EXPECT_EQ(ASyncSceneLoader::ProgressReadout(fill), text) << fill;
        highestFill = std::max(highestFill, fill);
    }
    ASSERT_TRUE(ActiveIs("LevelSelection"));
    EXPECT_EQ(shown.front(), "0");
    ASSERT_GE(shown.size(), 2u) << "the readout never moved";
    int previous = -1;
    for (const std::string& s : shown) {
        EXPECT_GT(std::stoi(s), previous);
        EXPECT_LE(std::stoi(s), 100);
        previous = std::stoi(s);
    }
    EXPECT_GT(highestFill, 0.1f) << "the bar followed the progress";
    EXPECT_FLOAT_EQ(panelAlpha, 1.0f) << "the loading panel faded in";
    EXPECT_FLOAT_EQ(blackAlpha, 0.0f) << "the black cover faded out";
    EXPECT_TRUE(blocked) << "the panel takes the touches while loading";
}

TEST_F(SceneFlowTest, TheLoadingScreenStaysOverTheNewScenesFirstFrameThenGoes) {
    e().prefs().SetString("VELMSceneToLoadName", "LevelSelection");
    ASSERT_TRUE(e().scenes().LoadSceneNow(kLoading));
    ASSERT_TRUE(RunUntil([&] { return ActiveIs("LevelSelection"); }, 5.0));
    // A missing or hidden bar gives -1, which no real fill amount can be confused with.
    const auto fill = [&]() -> float {
        GameObject* bar = e().world().Find("LoadingCanvas/LoadingPanel/LoadingBar");
        return bar && bar->activeInHierarchy() ? bar->GetComponent<Image>()->fillAmount() : -1.0f;
    };
    const auto readout = [&] {
        GameObject* text = e().world().Find("LoadingCanvas/LoadingPanel/LoadingPercentage");
        return text ? text->GetComponent<Text>()->text : std::string("<gone>");
    };
    // Switched at the end of the last frame: what the new scene builds in its
    // first frame (a navigation mesh, its first draw) happens under the screen.
    EXPECT_FLOAT_EQ(fill(), 0.9f);
    Step();
    // The fill stood at 0.9 when the scenes switched; the new scene's first step completes it and
    // the second one removes the screen.
    EXPECT_FLOAT_EQ(fill(), 1.0f);
    EXPECT_EQ(readout(), "100");
    Step();
    EXPECT_FALSE(e().world().Find("LoadingCanvas")) << "the screen is gone after the first frames";
    // The loader object also survives the scene change, so it has to disappear along with its
    // canvas.
    EXPECT_FALSE(e().world().Find("SceneLoader"));
    ASSERT_TRUE(ActiveIs("LevelSelection"));
    EXPECT_EQ(ErrorCount(), 0) << Errors();
}

struct BadStoredName {
    const char* stored;
    bool animated;
};

TEST_F(SceneFlowTest, ALoadingSceneWithNoUsableStoredNameGoesToTheMainMenu) {
    const std::vector<BadStoredName> cases = {{"", true}, {"NoSuchScene", true}, {"", false}, {"NoSuchScene", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.animated ? "animated" : "plain") + " with \"" + c.stored + "\"");
        // A new engine for each row resets the error count, which is expected to be exactly one.
        UseAssets(ShippedAssets());
        e().prefs().SetString("VELMSceneToLoadName", c.stored);
        if (c.animated) {
            ASSERT_TRUE(e().scenes().LoadSceneNow(kLoading));
        } else {
            // The plain loader has no scene loaded for it here; the component is put on an object
            // in the otherwise unprepared world.
            e().world().Create("Loader").AddComponent<VELMInGameLoading>();
        }
        EXPECT_TRUE(RunUntil([&] { return ActiveIs("MainMenu"); }, 5.0));
        ASSERT_EQ(ErrorCount(), 1) << Errors();
        EXPECT_NE(Errors().find("VELMSceneToLoadName"), std::string::npos) << Errors();
        EXPECT_NE(Errors().find("MainMenu"), std::string::npos) << Errors();
    }
}

TEST_F(SceneFlowTest, RestartingTheGameplaySceneRebuildsItFromItsFile) {
    ASSERT_TRUE(e().scenes().LoadSceneNow("Gameplay"));
    Step();
    GameObject* title = e().world().Find("GameplayCanvas/Title");
    ASSERT_NE(title, nullptr);
    Ref<Text> oldTitle = title->GetComponent<Text>();
    const std::string authored = oldTitle->text;
    // Altering the text makes a rebuilt scene distinguishable from one that was merely kept.
    oldTitle->text = "changed during play";

    VELMApplication::LoadLevel("Gameplay");
    // Gameplay is active from the start, so the wait may end on it only after the loading scene
    // has been seen.
    bool loading = false;
    const auto scenes = ScenesUntil([&] {
        loading = loading || ActiveIs(kLoading);
        return loading && ActiveIs("Gameplay");
    });
    EXPECT_EQ(scenes, (std::vector<std::string>{"Gameplay", kLoading, "Gameplay"}));
    // The Ref turns false once its object is destroyed, so the old component can be tested without
    // touching freed memory.
    EXPECT_FALSE(oldTitle) << "the old scene's objects are gone";
    GameObject* fresh = e().world().Find("GameplayCanvas/Title");
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->GetComponent<Text>()->text, authored);
}

}  // namespace
}  // namespace busline::test
