/*
 * Loads the scenes named in the shipped index one after another in a single engine, and checks
 * that two spellings of the gameplay scene resolve to one name.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "FrameFixture.h"
#include "core/AssetDatabase.h"

namespace busline::test {
namespace {

using SceneFilesTest = FrameTest;

TEST_F(SceneFilesTest, EveryListedSceneLoadsAndStartsWithoutError) {
    const Json index = ReadJsonFile(ShippedAssets() / "scenes/scenes.json");
    std::vector<std::string> names;
    for (const auto& entry : index.at("scenes")) names.push_back(entry.at("name").get<std::string>());
    // With an empty list the loop below would pass without loading anything.
    ASSERT_FALSE(names.empty());
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        // The loading scene starts loading its stored target at once.
        e().prefs().SetString("VELMSceneToLoadName", "MainMenu");
        ASSERT_TRUE(e().scenes().LoadSceneNow(name)) << Errors();
        EXPECT_EQ(e().scenes().activeSceneName(), name);
        Step();
        // The engine is not replaced between scenes, so an error from one scene still counts in
        // the following rounds.
        EXPECT_EQ(ErrorCount(), 0) << Errors();
    }
}

TEST_F(SceneFilesTest, TheGameplaySceneAnswersToBothSpellings) {
    EXPECT_EQ(e().scenes().Resolve("GamePlay"), "Gameplay");
    EXPECT_EQ(e().scenes().Resolve("Gameplay"), "Gameplay");
}

}  // namespace
}  // namespace busline::test
