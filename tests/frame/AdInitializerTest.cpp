/*
 * A settings file in a scratch folder is opened by a new engine, and an AdInitializer stepped for
 * one frame must carry its values into the frame pacing and the stored level count. The file's 2,
 * 30 and 7 differ from the defaults 0, 60 and 10, so a file that was not read would show.
 */
#include <gtest/gtest.h>

#include "FrameFixture.h"
#include "ads/AdInitializer.h"

namespace busline::test {
namespace {

class AdInitializerTest : public FrameTest {
protected:
    AdInitializerTest() {
        assets.Write("settings/GameplaySettings.json", R"({"vSync": 2, "TargetFrameRate": 30, "TotalLevels": 7})");
        UseAssets(assets.path());
    }
    void StartInitializer() {
        e().world().Create("AdInitializer").AddComponent<AdInitializer>();
        Step();
    }
    ScratchFolder assets;
};

TEST_F(AdInitializerTest, StartUpAppliesFramePacingAndTheLevelCount) {
    EXPECT_FALSE(AdInitializer::initialized());
    StartInitializer();
    EXPECT_EQ(e().vSyncCount, 2);
    EXPECT_EQ(e().targetFrameRate, 30);
    EXPECT_EQ(e().prefs().GetInt("TotalLevels"), 7);
    EXPECT_TRUE(AdInitializer::initialized());
}

TEST_F(AdInitializerTest, AppliesOncePerRunAndAgainInTheNextRun) {
    StartInitializer();
    // Later writers (a scene's FrameRate, the gameplay scene's level list) win.
    e().vSyncCount = 0;
    e().targetFrameRate = 60;
    e().prefs().SetInt("TotalLevels", 3);
    StartInitializer();  // a second start-up scene visit in the same run
    EXPECT_EQ(e().vSyncCount, 0);
    EXPECT_EQ(e().targetFrameRate, 60);
    EXPECT_EQ(e().prefs().GetInt("TotalLevels"), 3);

    // Same folder, new engine: the 30 from the file replaces the 60 set above only because the
    // once-per-run state started over.
    UseAssets(assets.path());
    StartInitializer();
    EXPECT_EQ(e().targetFrameRate, 30) << "a new engine is a new run";
}

TEST_F(AdInitializerTest, WithoutTheAssetTheDefaultsApply) {
    ScratchFolder empty;
    UseAssets(empty.path());
    // Set away from the default first, so the 0 expected below must have been written by the call.
    // The static call needs no component in the world.
    e().vSyncCount = 1;
    AdInitializer::InitializeSettings();
    EXPECT_EQ(e().vSyncCount, 0);
    EXPECT_EQ(e().targetFrameRate, 60);
    EXPECT_EQ(e().prefs().GetInt("TotalLevels"), 10);
}

}  // namespace
}  // namespace busline::test
