/*
 * Loads shipped scenes and checks that each shows its first-visit panel once, remembered by a
 * preference named after the scene. The preferences live in a scratch data folder, so a second
 * engine on the same folder can tell a stored marker from one held in memory.
 */
#include <gtest/gtest.h>

#include "FrameFixture.h"
#include "frame/FirstTimeSceneLoad.h"

namespace busline::test {
namespace {

class FirstTimeSceneLoadTest : public FrameTest {
protected:
    // Replaces the base class's engine with one whose data folder starts empty, so no marker from
    // an earlier test can hide a panel.
    FirstTimeSceneLoadTest() { UseAssets(ShippedAssets(), data.path()); }

    // Whether the scene's first-visit panel shows once the scene has started.
    bool PanelShownIn(const std::string& scene) {
        EXPECT_TRUE(e().scenes().LoadSceneNow(scene));
        Step();
        auto* marker = e().world().FindObjectOfType<FirstTimeSceneLoad>();
        EXPECT_TRUE(marker && marker->OnLoad) << scene << " has no first-visit panel";
        // The pointers are tested again because the expectation above records a failure and
        // carries on.
        return marker && marker->OnLoad && marker->OnLoad->activeSelf();
    }

    ScratchFolder data;
};

TEST_F(FirstTimeSceneLoadTest, ThePanelShowsOnTheFirstVisitOfEachSceneOnly) {
    EXPECT_TRUE(PanelShownIn("MainMenu"));
    EXPECT_EQ(e().prefs().GetInt("MainMenu"), 1);
    EXPECT_FALSE(PanelShownIn("MainMenu"));
    EXPECT_TRUE(PanelShownIn("LevelSelection")) << "each scene has its own marker";
    // The route choice's spelling reaches the same scene and the same marker.
    EXPECT_TRUE(PanelShownIn("GamePlay"));
    // Loaded as "GamePlay", the visit is stored under "Gameplay", so the next load under that
    // spelling counts as a return.
    EXPECT_TRUE(e().prefs().HasKey("Gameplay"));
    EXPECT_FALSE(PanelShownIn("Gameplay"));
}

TEST_F(FirstTimeSceneLoadTest, TheMarkerSurvivesAReopenedStore) {
    EXPECT_TRUE(PanelShownIn("MainMenu"));
    // The old engine is destroyed before the new one opens, so the marker can only come from the
    // folder.
    UseAssets(ShippedAssets(), data.path());
    EXPECT_FALSE(PanelShownIn("MainMenu"));
    // An unvisited scene still shows its panel, which rules out that reopening the store silences
    // them all.
    EXPECT_TRUE(PanelShownIn("ProductPurchase"));
}

}  // namespace
}  // namespace busline::test
