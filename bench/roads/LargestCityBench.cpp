// Building a city at the map loader's bounds: the worst a file can ask for
// must stay within time and memory a player's machine has.
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include <string>

#include "core/Engine.h"
#include "roads/RoadLayout.h"
#include "roads/RoadMapLoader.h"
#include "roads/RoadNetwork.h"
#include "roads/RoadsTypes.h"

namespace busline {
namespace {

// A grid of `n` by `n` nodes `spacing` metres apart, roads along every row and
// column, and `plots` plots of the given size spread over the roads.
Json GridMap(int n, float spacing, int plots, float width, float height) {
    Json map = {{"name", "Largest"}, {"groundMargin", 500.0}, {"nodes", Json::array()}, {"roads", Json::array()}, {"plots", Json::array()}};
    const float half = 0.5f * spacing * static_cast<float>(n - 1);
    auto id = [](int i, int k) { return "n" + std::to_string(i) + "_" + std::to_string(k); };
    for (int i = 0; i < n; ++i)
        for (int k = 0; k < n; ++k)
            map["nodes"].push_back({{"id", id(i, k)}, {"position", {spacing * i - half, 0.0f, spacing * k - half}}});
    int roads = 0;
    for (int i = 0; i < n; ++i)
        for (int k = 0; k + 1 < n; ++k) {
            map["roads"].push_back({{"id", "x" + std::to_string(roads++)}, {"from", id(k, i)}, {"to", id(k + 1, i)}, {"lanes", 4}});
            map["roads"].push_back({{"id", "z" + std::to_string(roads++)}, {"from", id(i, k)}, {"to", id(i, k + 1)}, {"lanes", 4}});
        }
    for (int p = 0; p < plots; ++p) {
        const int road = p % roads;
        const float at = 30.0f + static_cast<float>((p / roads) % 40) * (spacing - 60.0f) / 40.0f;
        map["plots"].push_back({{"road", map["roads"][road]["id"]}, {"side", p % 2 ? "left" : "right"}, {"at", at},
                                {"width", width}, {"depth", width}, {"height", height}});
    }
    return map;
}

long PeakRssMb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024;
}

// args: grid size, spacing, plot count, plot width, plot height
void BM_BuildCityAtTheBounds(benchmark::State& state) {
    const std::filesystem::path root = std::filesystem::temp_directory_path() / ("busline-largest-" + std::to_string(::getpid()));
    std::filesystem::create_directories(root / "maps");
    std::ofstream(root / "maps" / "Largest.json")
        << GridMap(static_cast<int>(state.range(0)), static_cast<float>(state.range(1)), static_cast<int>(state.range(2)),
                   static_cast<float>(state.range(3)), static_cast<float>(state.range(4)))
               .dump();
    for (auto _ : state) {
        state.PauseTiming();
        auto engine = std::make_unique<Engine>(EngineConfig{.assetsDir = root, .echoLog = false});
        RegisterRoadsTypes(engine->types());
        auto city = std::make_unique<GameObject>("City");
        auto& network = city->AddComponent<RoadNetwork>();
        network.map = "Largest";
        std::vector<std::unique_ptr<GameObject>> tree;
        tree.push_back(std::move(city));
        state.ResumeTiming();
        engine->world().Adopt(std::move(tree));
        state.PauseTiming();
        if (!network.built()) state.SkipWithError(network.error().c_str());
        state.counters["peak_rss_mb"] = static_cast<double>(PeakRssMb());
        engine.reset();
        state.ResumeTiming();
    }
    std::filesystem::remove_all(root);
}
BENCHMARK(BM_BuildCityAtTheBounds)
    ->ArgNames({"grid", "spacing", "plots", "width", "height"})
    ->Args({5, 500, 0, 20, 10})     // a small town
    ->Args({11, 450, 0, 20, 10})    // the road bounds: 4.5 km across, 99 km of roads
    ->Args({11, 450, 500, 100, 75}) // and the walls bound: 15 km2 of facades
    ->Args({5, 500, 1000, 100, 37}) // the walls bound, crowded along fewer roads
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace
}  // namespace busline
