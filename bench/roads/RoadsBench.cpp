/*
 * Times building the whole city, routing across it and finding the nearest lane point. The build
 * runs through an engine and a RoadNetwork component, while the two lookups load the map straight
 * into a layout and a lane graph. A main of its own takes the place of the library's, so that
 * screenshots can be saved before the benchmarks run.
 */
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "core/Engine.h"
#include "roads/LaneGraph.h"
#include "roads/RoadMapLoader.h"
#include "roads/RoadNetwork.h"
#include "roads/RoadsTypes.h"

namespace busline {
namespace {

// The whole city from its file: parse, geometry, objects, colliders, lanes.
void BM_GenerateCity(benchmark::State& state) {
    for (auto _ : state) {
        // Setup stays off the clock. Adopting the tree is what makes the network build, so that
        // call alone is timed.
        state.PauseTiming();
        auto engine = std::make_unique<Engine>(EngineConfig{.assetsDir = BUSLINE_ASSETS_DIR, .echoLog = false});
        RegisterRoadsTypes(engine->types());
        auto root = std::make_unique<GameObject>("City");
        auto& network = root->AddComponent<RoadNetwork>();
        std::vector<std::unique_ptr<GameObject>> tree;
        tree.push_back(std::move(root));
        state.ResumeTiming();
        engine->world().Adopt(std::move(tree));
        state.PauseTiming();  // tearing the world down is not generation
        // The network belongs to the engine's world, so its result must be read before the engine
        // is reset.
        if (!network.built()) state.SkipWithError(network.error().c_str());
        engine.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_GenerateCity)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_RouteAcrossCity(benchmark::State& state) {
    AssetDatabase assets(BUSLINE_ASSETS_DIR);
    const RoadLayout layout(RoadMapLoader::Load(assets, "City"));
    const LaneGraph graph(layout);
    for (auto _ : state) benchmark::DoNotOptimize(graph.Route({-590, 0, 200}, {590, 0, 420}));
}
BENCHMARK(BM_RouteAcrossCity)->Unit(benchmark::kMicrosecond);

// By the index (arg 1) against looking at every segment (arg 0): a point beside
// a lane, and one inside a city block.
void BM_NearestLanePoint(benchmark::State& state) {
    AssetDatabase assets(BUSLINE_ASSETS_DIR);
    const RoadLayout layout(RoadMapLoader::Load(assets, "City"));
    const LaneGraph graph(layout);
    // One metre along x and z from the first lane's first point; the map must yield at least one
    // lane.
    const Vec3 street = graph.lanes().front().points.front() + Vec3(1.0f, 0.0f, 1.0f);
    const Vec3 points[] = {street, {123, 0, 321}};
    std::size_t i = 0;
    for (auto _ : state) {
        // Even passes take the street and odd ones the block, so the reported time averages both.
        const Vec3& p = points[i++ % 2];
        benchmark::DoNotOptimize(state.range(0) ? graph.NearestLanePoint(p) : graph.NearestLanePointByScan(p));
    }
}
BENCHMARK(BM_NearestLanePoint)->ArgName("indexed")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

void SaveCityShots(const std::string& prefix);  // CityFrameBench.cpp

}  // namespace busline

int main(int argc, char** argv) {
    // Comes before Initialize, so no benchmark argument affects it; a variable set to an empty
    // string still counts as set.
    if (const char* prefix = std::getenv("BUSLINE_CITY_SHOT")) busline::SaveCityShots(prefix);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
