// What the traffic costs a tick of the gameplay scene: the same scene with
// the autopilot driving trip after trip (the menu pilot takes it past each
// trip's cards), without traffic and with the High density (40 vehicles),
// measured by turns in the same run. Each turn drives two game minutes, so
// the bus passes quiet and busy parts of the city alike; every
// turn of a kind repeats the same run (same seed), so the fastest of each
// stands for it and a busy machine's bad moment does not decide the share.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "GameTypes.h"
#include "autopilot/Autopilot.h"
#include "autopilot/MenuPilot.h"
#include "core/Engine.h"
#include "core/World.h"
#include "gameplay/TrafficSystem.h"

namespace busline {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kWarmUpTicks = 600;
constexpr int kRounds = 5;

double Seconds(std::chrono::steady_clock::duration d) { return std::chrono::duration<double>(d).count(); }

// Seconds per tick over `ticks` ticks of the gameplay scene with `cars` vehicles (0: traffic off).
double TickSeconds(int cars, int ticks, int& carsDriven) {
    Engine engine{EngineConfig{.assetsDir = BUSLINE_ASSETS_DIR, .seed = 7, .echoLog = false}};
    RegisterGameTypes(engine.types());
    if (!engine.scenes().LoadSceneNow("Gameplay")) return -1.0;
    auto* traffic = engine.world().FindObjectOfType<TrafficSystem>();
    if (!traffic) return -1.0;
    if (cars == 0) {
        traffic->setEnabled(false);
    } else {
        traffic->carsByLevel = {cars};
        traffic->hours.clear();
        traffic->qualityShares.clear();
    }
    GameObject& driver = engine.world().Create("Autopilot");
    engine.world().DontDestroyOnLoad(driver);
    driver.AddComponent<Autopilot>().levels = 1 << 30;
    driver.AddComponent<MenuPilot>();  // on past each trip's cards, or the run would sit on them in slow motion
    for (int i = 0; i < kWarmUpTicks; ++i) engine.Tick(kFrame);
    carsDriven = traffic->flow() ? static_cast<int>(traffic->flow()->count()) : 0;
    const auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < ticks; ++i) engine.Tick(kFrame);
    return Seconds(std::chrono::steady_clock::now() - t0) / ticks;
}

void BM_TrafficShareOfATick(benchmark::State& state) {
    const int ticks = static_cast<int>(state.range(0));
    double without = 0.0, with = 0.0;
    int cars = 0, none = 0;
    for (auto _ : state) {
        without = with = 1e9;
        for (int round = 0; round < kRounds; ++round) {
            const double a = TickSeconds(0, ticks, none), b = TickSeconds(40, ticks, cars);
            if (a < 0.0 || b < 0.0) return state.SkipWithError("Gameplay failed to load");
            without = std::min(without, a);
            with = std::min(with, b);
        }
    }
    const double added = with - without;
    const double share = without > 0.0 ? added / without : 0.0;
    state.counters["tick_without_us"] = without * 1e6;
    state.counters["tick_with_us"] = with * 1e6;
    state.counters["cars"] = cars;
    state.counters["added_share"] = share;
    state.counters["added_us_per_car"] = cars > 0 ? added * 1e6 / cars : 0.0;
    std::printf("traffic: %d vehicles add %.1f us to a %.1f us tick without them (%.1f us with): %.0f%% of it (%.2f us a car; the goal is under 50%%)\n",
                cars, added * 1e6, without * 1e6, with * 1e6, share * 100.0, cars > 0 ? added * 1e6 / cars : 0.0);
}
BENCHMARK(BM_TrafficShareOfATick)->ArgName("ticks")->Arg(7200)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace busline
