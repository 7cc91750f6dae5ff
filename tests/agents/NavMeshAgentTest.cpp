/*
 * Walks agents over a navigation mesh made from the surfaces in a scene, and checks that the mesh
 * is kept on disk and replaced when it cannot be used. The fixture lays a pavement with a wall
 * across its middle; a test places a walker, sets a destination and advances the engine by Tick,
 * then reads position and remaining distance. The cache test runs one scene in several engines
 * that share a data folder and compares where the walker ends up.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "agents/AgentsTypes.h"
#include "agents/NavMeshAgent.h"
#include "agents/NavMeshSurface.h"
#include "agents/NavigationSystem.h"
#include "core/Engine.h"

namespace busline::test {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

class NavMeshAgentTest : public ::testing::Test {
protected:
    NavMeshAgentTest() : engine({.echoLog = false}) {
        RegisterAgentsTypes(engine.types());
        auto& ground = engine.world().Create("pavement").AddComponent<NavMeshSurface>();
        // The pavement's top lies at -0.1 + 0.1 = 0, the height the walkers start at. The wall
        // covers x from -10 to 10 and z from -0.5 to 0.5, which leaves a way round on both sides.
        ground.size = {40, 0.2f, 40};
        ground.center = {0, -0.1f, 0};
        GameObject& wall = engine.world().Create("wall");
        wall.transform().setPosition({0, 1, 0});
        auto& w = wall.AddComponent<NavMeshSurface>();
        w.walkable = false;
        w.size = {20, 2, 1};
    }
    // The walker is completed before the world adopts it, so its position and stopping distance
    // are already set when it joins. Moving the unique_ptr does not move the object, so the
    // returned reference stays good while the world keeps the walker.
    NavMeshAgent& Walker(Vec3 at, float stopping = 0.3f) {
        auto owned = std::make_unique<GameObject>("walker");
        owned->transform().setPosition(at);
        auto& agent = owned->AddComponent<NavMeshAgent>();
        agent.stoppingDistance = stopping;
        std::vector<std::unique_ptr<GameObject>> tree;
        tree.push_back(std::move(owned));
        engine.world().Adopt(std::move(tree));
        return agent;
    }
    Engine engine;
};

TEST_F(NavMeshAgentTest, WalksAroundTheWallAndArrives) {
    NavMeshAgent& agent = Walker({0, 0, -5});
    const Vec3 goal{0, 0, 5};
    // At most 1200 frames, 20 seconds of game time, so a walker that gets stuck fails the test
    // instead of hanging it.
    for (int i = 0; i < 60 * 20 && !agent.hasArrived(); ++i) {
        agent.SetDestination(goal);  // every frame, as walkers do
        engine.Tick(kFrame);
    }
    EXPECT_TRUE(agent.hasArrived());
    EXPECT_LT(glm::distance(agent.transform().position(), goal), 0.3f + 0.1f);
    EXPECT_TRUE(agent.updateRotation);
}

TEST_F(NavMeshAgentTest, RemainingDistanceFollowsThePath) {
    NavMeshAgent& agent = Walker({0, 0, -5});
    agent.SetDestination({0, 0, 5});
    engine.Tick(kFrame);
    engine.Tick(kFrame);
    // The straight line is 10 long; the way round a wall end at x = 10 is close to 23, so a value
    // above 10.5 cannot come from the direct distance.
    EXPECT_GT(agent.remainingDistance(), 10.5f) << "the wall is in the way";
}

TEST_F(NavMeshAgentTest, DisabledAgentStaysWhereItIs) {
    NavMeshAgent& agent = Walker({5, 0, -5});
    agent.SetDestination({5, 0, -15});
    engine.Tick(kFrame);
    // Disabled after a frame with a destination set, so the agent has a walk to break off.
    agent.setEnabled(false);
    const Vec3 at = agent.transform().position();
    for (int i = 0; i < 60; ++i) engine.Tick(kFrame);
    EXPECT_EQ(agent.transform().position(), at);
}

TEST_F(NavMeshAgentTest, StallDoesNotScatter) {
    NavMeshAgent& agent = Walker({5, 0, -5});
    agent.SetDestination({5, 0, -15});
    engine.Tick(kFrame);
    const Vec3 before = agent.transform().position();
    engine.Tick(5.0f);
    // A frame of 5 seconds may move the agent by no more than about a third of a second at full
    // speed.
    EXPECT_LE(glm::distance(before, agent.transform().position()), agent.speed * 0.34f);
}

}  // namespace
}  // namespace busline::test

namespace busline::test {
namespace {

TEST(NavigationCache, ASecondRunLoadsTheBakeAndABrokenBakeIsRebuilt) {
    // The process id keeps test programs running side by side out of each other's folder.
    const auto dir = std::filesystem::temp_directory_path() / ("busline-navcache-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    // Each call builds the same scene in a new engine, which is gone before the files are touched
    // again. It returns the walker's place after 2 seconds and whether the log mentioned the
    // cache.
    auto run = [&dir] {
        Engine engine({.dataDir = dir, .echoLog = false});
        RegisterAgentsTypes(engine.types());
        auto& ground = engine.world().Create("pavement").AddComponent<NavMeshSurface>();
        ground.size = {30, 0.2f, 30};
        auto& agent = engine.world().Create("walker").AddComponent<NavMeshAgent>();
        agent.SetDestination({5, 0, 5});
        for (int i = 0; i < 120; ++i) engine.Tick(1.0f / 60.0f);
        return std::pair{agent.transform().position(), engine.log().Contains("navigation mesh cache")};
    };
    const auto first = run();
    ASSERT_TRUE(std::filesystem::exists(dir / "cache"));
    const auto second = run();
    // Compared exactly, so a loaded mesh has to give the very same path as a fresh one.
    EXPECT_EQ(first.first, second.first) << "the cached mesh walks the same";
    for (const auto& f : std::filesystem::directory_iterator(dir / "cache")) std::ofstream(f.path()) << "garbage";
    const auto third = run();
    EXPECT_TRUE(third.second) << "a broken bake is reported and rebuilt";
    EXPECT_EQ(first.first, third.first);

    // Where the bake should go there is a folder, or the cache folder is a file:
    // the mesh is built in memory, said so, and the walker still walks.
    const auto bakes = [&dir] {
        std::vector<std::filesystem::path> found;
        for (const auto& f : std::filesystem::directory_iterator(dir / "cache")) found.push_back(f.path());
        return found;
    }();
    ASSERT_EQ(bakes.size(), 1u);
    std::filesystem::remove(bakes[0]);
    // A folder with something in it can be neither opened as the bake nor removed by a plain
    // delete.
    std::filesystem::create_directories(bakes[0] / "inside");
    const auto fourth = run();
    EXPECT_TRUE(fourth.second) << "an unusable cache is reported";
    EXPECT_EQ(first.first, fourth.first) << "navigation works without the cache";
    std::filesystem::remove_all(dir / "cache");
    std::ofstream(dir / "cache") << "not a folder";
    const auto fifth = run();
    EXPECT_TRUE(fifth.second);
    EXPECT_EQ(first.first, fifth.first);
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace busline::test
