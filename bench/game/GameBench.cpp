// Whole-engine costs with the game's own types: loading the gameplay scene, and
// one frame of a world the size of the gameplay scene (a bus on a road mesh,
// hundreds of static colliders, ten walkers) through the components, next to
// the same content stepped directly through the physics and crowd layers.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>

#include "BareLibraryWorld.h"
#include "GameTypes.h"
#include "agents/NavMeshAgent.h"
#include "agents/NavMeshSurface.h"
#include "agents/NavigationSystem.h"
#include "autopilot/Autopilot.h"
#include "autopilot/MenuPilot.h"
#include "bodies/Colliders.h"
#include "bodies/PhysicsSystem.h"
#include "bodies/Rigidbody.h"
#include "core/Engine.h"
#include "vehicle/CarController.h"

namespace busline {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

void BM_LoadGameplayScene(benchmark::State& state) {
    Engine engine({.assetsDir = BUSLINE_ASSETS_DIR, .echoLog = false});
    RegisterGameTypes(engine.types());
    for (auto _ : state) {
        if (!engine.scenes().LoadSceneNow("Gameplay")) state.SkipWithError("Gameplay failed to load");
        engine.Tick(kFrame);
    }
    state.counters["objects"] = static_cast<double>(engine.world().objectCount());
}
BENCHMARK(BM_LoadGameplayScene)->Unit(benchmark::kMillisecond);

GameObject& Adopt(Engine& engine, std::unique_ptr<GameObject> owned) {
    GameObject& o = *owned;
    std::vector<std::unique_ptr<GameObject>> tree;
    tree.push_back(std::move(owned));
    engine.world().Adopt(std::move(tree));
    return o;
}

// A grid of road strips in 8 m triangles (2 km x 2 km at size 1, twice as
// wide at size 4), houses along them, a bus driving in circles and walkers
// crossing a square.
struct CityWorld {
    Engine engine{EngineConfig{.assetsDir = BUSLINE_ASSETS_DIR, .echoLog = false}};
    CarController* bus = nullptr;
    std::vector<NavMeshAgent*> walkers;

    explicit CityWorld(int area = 1, int walkerCount = 10) {
        RegisterGameTypes(engine.types());
        const int side = area >= 4 ? 2 : 1;
        std::vector<Vec3> v;
        std::vector<int> idx;
        const int cells = 250 * side;
        for (int z = 0; z <= cells; ++z)
            for (int x = 0; x <= cells; ++x) v.push_back({x * 8.0f - 1000.0f, 0.0f, z * 8.0f - 1000.0f});
        for (int z = 0; z < cells; ++z)
            for (int x = 0; x < cells; ++x) {
                if (x % 25 > 2 && z % 25 > 2) continue;  // roads every 200 m, 24 m wide
                const int a = z * (cells + 1) + x, b = a + 1, c = a + cells + 1, d = c + 1;
                idx.insert(idx.end(), {a, c, b, b, c, d});
            }
        auto road = std::make_unique<GameObject>("road");
        road->AddComponent<MeshCollider>().SetMesh(std::move(v), std::move(idx));
        Adopt(engine, std::move(road));
        const int perRow = 20 * side;
        for (int i = 0; i < perRow * perRow; ++i) {
            auto house = std::make_unique<GameObject>("house");
            house->transform().setPosition({(i % perRow) * 100.0f - 950.0f, 5.0f, (i / perRow) * 100.0f - 950.0f + 40.0f});
            house->AddComponent<BoxCollider>().size = {20, 10, 20};
            Adopt(engine, std::move(house));
        }
        auto square = std::make_unique<GameObject>("square");
        auto& surface = square->AddComponent<NavMeshSurface>();
        surface.size = {40, 0.2f, 40};
        surface.center = {0, -0.1f, 0};
        square->transform().setPosition({-980, 0, -980});
        Adopt(engine, std::move(square));

        auto owned = std::make_unique<GameObject>("bus");
        owned->transform().setPosition({-988, 0, -900});
        owned->AddComponent<Rigidbody>().mass = 12000.0f;
        auto& car = owned->AddComponent<CarController>();
        car.model.name = "CityBus";
        car.model.asset = VehicleModelAsset::LoadAsset(engine.assets(), "CityBus");
        bus = &car;
        Adopt(engine, std::move(owned));

        for (int i = 0; i < walkerCount; ++i) {
            auto person = std::make_unique<GameObject>("walker");
            person->transform().setPosition({-995.0f + (i % 10) * 3.0f, 0, -995.0f + (i / 10) * 3.0f});
            walkers.push_back(&person->AddComponent<NavMeshAgent>());
            Adopt(engine, std::move(person));
        }
        engine.Tick(kFrame);  // builds the navmesh and settles the bus
    }
    void Drive(int frame) {
        bus->controls.throttle = 0.6f;
        bus->controls.steer = 0.3f;
        for (std::size_t i = 0; i < walkers.size(); ++i) {
            const float side = ((frame / 600) + static_cast<int>(i)) % 2 ? 15.0f : -15.0f;
            walkers[i]->SetDestination({-980.0f + side, 0.0f, -980.0f - side * 0.5f});
        }
    }
};

void BM_GameplaySizedFrameThroughComponents(benchmark::State& state) {
    CityWorld city(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    int frame = 0;
    for (auto _ : state) {
        city.Drive(frame++);
        city.engine.Tick(kFrame);
    }
}
// The tick should grow with what moves, not with the size of the map.
BENCHMARK(BM_GameplaySizedFrameThroughComponents)
    ->ArgNames({"area", "walkers"})
    ->Args({1, 10})
    ->Args({4, 10})
    ->Args({1, 40})
    ->Unit(benchmark::kMicrosecond);

void BM_GameplaySizedStepLayersOnly(benchmark::State& state) {
    CityWorld city(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    PhysicsWorld& physics = PhysicsSystem::Of(city.engine).world();
    Crowd* crowd = NavigationSystem::Of(city.engine).crowd();
    int frame = 0;
    for (auto _ : state) {
        city.Drive(frame++);
        city.bus->FixedUpdate();  // hands the controls to the vehicle, as a tick would
        benchmark::DoNotOptimize(physics.Step(kFrame));
        if (crowd) crowd->Update(kFrame);
    }
}
BENCHMARK(BM_GameplaySizedStepLayersOnly)
    ->ArgNames({"area", "walkers"})
    ->Args({1, 10})
    ->Args({4, 10})
    ->Args({1, 40})
    ->Unit(benchmark::kMicrosecond);

double Seconds(std::chrono::steady_clock::duration d) { return std::chrono::duration<double>(d).count(); }

double ThreadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// The real gameplay scene, headless, as `busline --headless --fast` runs it;
// ten seconds in, so the city, the navigation mesh and the first starts are
// behind it.
struct GameplayRun {
    Engine engine{EngineConfig{.assetsDir = BUSLINE_ASSETS_DIR, .seed = 7, .echoLog = false}};
    GameplayRun(bool autopilot) {
        RegisterGameTypes(engine.types());
        if (!engine.scenes().LoadSceneNow("Gameplay")) return;
        if (autopilot) {
            GameObject& driver = engine.world().Create("Autopilot");
            engine.world().DontDestroyOnLoad(driver);
            driver.AddComponent<Autopilot>().levels = 1 << 30;
        }
        for (int i = 0; i < 600; ++i) engine.Tick(kFrame);
    }
};

BareLibraryWorld::ControlsByChassis VehicleControlsOf(Engine& engine) {
    BareLibraryWorld::ControlsByChassis controls;
    for (CarController* car : engine.world().FindObjectsOfType<CarController>()) {
        if (const Vehicle* v = car->vehicle()) controls.emplace_back(v->Chassis(), v->Controls());
    }
    return controls;
}

// One whole tick against what the physics and crowd layers cost for the same
// world, and against bare Bullet and Detour holding the same content, measured
// in the same run: the ratios are what the game and our layers add on top.
void BM_GameplayTick(benchmark::State& state) {
    GameplayRun run(state.range(0) != 0);
    if (run.engine.scenes().activeSceneName() != "Gameplay") return state.SkipWithError("Gameplay failed to load");
    using Clock = std::chrono::steady_clock;
    double tick = 0.0;
    long ticks = 0;
    // The vehicles' controls tick by tick, for the bare world to drive with.
    std::vector<BareLibraryWorld::ControlsByChassis> driven;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        run.engine.Tick(kFrame);
        tick += Seconds(Clock::now() - t0);
        ++ticks;
        driven.push_back(VehicleControlsOf(run.engine));
    }
    PhysicsWorld& physics = PhysicsSystem::Of(run.engine).world();
    Crowd* crowd = NavigationSystem::Of(run.engine).crowd();
    const long steps = std::min<long>(ticks, 600);
    const auto t0 = Clock::now();
    for (long i = 0; i < steps; ++i) {
        benchmark::DoNotOptimize(physics.Step(kFrame));
        if (crowd) crowd->Update(kFrame);
    }
    const double layers = Seconds(Clock::now() - t0) / static_cast<double>(std::max(steps, 1L));
    // Built from the world as it stands now; nothing of the engine runs while it lives.
    double bare = 0.0;
    {
        BareLibraryWorld reference(run.engine);
        const auto b0 = Clock::now();
        for (long i = 0; i < steps; ++i) reference.Step(kFrame, driven[static_cast<std::size_t>(i)]);
        bare = Seconds(Clock::now() - b0) / static_cast<double>(std::max(steps, 1L));
        state.counters["bare_objects"] = reference.objectCount();
        state.counters["bare_agents"] = reference.agentCount();
        state.counters["bare_vehicles"] = reference.vehicleCount();
    }
    tick /= static_cast<double>(std::max(ticks, 1L));
    state.counters["tick_us"] = tick * 1e6;
    state.counters["layers_us"] = layers * 1e6;
    state.counters["bare_us"] = bare * 1e6;
    state.counters["tick_per_layers"] = layers > 0.0 ? tick / layers : 0.0;
    state.counters["tick_per_bare"] = bare > 0.0 ? tick / bare : 0.0;
    state.counters["x_real_time"] = tick > 0.0 ? kFrame / tick : 0.0;
    state.counters["objects"] = static_cast<double>(run.engine.world().objectCount());
}
BENCHMARK(BM_GameplayTick)->ArgName("autopilot")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->Iterations(1200);

// A whole trip from a fresh data folder, frame by frame: the first frame of
// the scene (its starts and the navigation mesh) apart from the trip's own.
void BM_FreshTripLongestFrame(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    for (auto _ : state) {
        char folder[] = "/tmp/busline-bench-XXXXXX";
        if (!mkdtemp(folder)) return state.SkipWithError("no temporary folder");
        double first = 0.0, longest = 0.0, loaded = 0.0, longestCpu = 0.0, longestAt = 0.0, longestCpuAt = 0.0;
        int frames = 0;
        {
            Engine engine{EngineConfig{.assetsDir = BUSLINE_ASSETS_DIR, .dataDir = folder, .seed = 7, .echoLog = false}};
            RegisterGameTypes(engine.types());
            auto t0 = Clock::now();
            if (!engine.scenes().LoadSceneNow("Gameplay")) return state.SkipWithError("Gameplay failed to load");
            loaded = Seconds(Clock::now() - t0);
            GameObject& driver = engine.world().Create("Autopilot");
            engine.world().DontDestroyOnLoad(driver);
            Autopilot& pilot = driver.AddComponent<Autopilot>();
            pilot.levels = 1 << 30;
            driver.AddComponent<MenuPilot>();  // takes a gift card when the trip's cards show, as the game's autopilot does
            while (pilot.trips() < 1 && frames < 60 * 600 && !engine.quitRequested()) {
                t0 = Clock::now();
                const double cpu0 = ThreadCpuSeconds();
                engine.Tick(kFrame);
                const double took = Seconds(Clock::now() - t0);
                const double cpu = ThreadCpuSeconds() - cpu0;
                // Wall time on a loaded machine includes waits for a core; the
                // thread's own CPU time is the frame's work.
                if (frames++ == 0) {
                    first = took;
                } else {
                    if (took > longest) longest = took, longestAt = engine.clock().time();
                    if (cpu > longestCpu) longestCpu = cpu, longestCpuAt = engine.clock().time();
                }
            }
            if (pilot.trips() < 1) state.SkipWithError("the trip did not finish");
        }
        std::filesystem::remove_all(folder);
        state.counters["load_ms"] = loaded * 1e3;
        state.counters["first_frame_ms"] = first * 1e3;
        state.counters["longest_trip_frame_ms"] = longest * 1e3;
        state.counters["longest_at_s"] = longestAt;
        state.counters["longest_cpu_frame_ms"] = longestCpu * 1e3;
        state.counters["longest_cpu_at_s"] = longestCpuAt;
        state.counters["trip_frames"] = frames;
    }
}
BENCHMARK(BM_FreshTripLongestFrame)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace busline

BENCHMARK_MAIN();
