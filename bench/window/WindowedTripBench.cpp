// A whole trip from a fresh data folder in a window on SDL's offscreen driver
// (Mesa's software rasteriser), frame by frame as the windowed game runs one:
// the tick, the window's events, the draw and swap, the sound's hand-over.
// Frames are run back to back at 1/60 s of game time, so each one's wall time
// is its own work, render included. It prints the scene's load (before the
// first frame), the first frame (its starts), the longest frame of the trip
// with what it was doing (the autopilot's phase, tick and draw apart), the
// 99th percentile and the frame count. BUSLINE_WINDOW_SLOWEST=N lists the N
// longest frames on stderr.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "GameTypes.h"
#include "autopilot/Autopilot.h"
#include "autopilot/MenuPilot.h"
#include "core/Engine.h"
#include "core/GameObject.h"
#include "frame/Progress.h"
#include "gfx/RenderWindow.h"
#include "platform/Window.h"
#include "render/QualitySettings.h"
#include "sound/SoundOutput.h"

using namespace busline;

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr double kGoalMs = 50.0;

using Clock = std::chrono::steady_clock;
double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

struct Frame {
    int index = 0;
    double at = 0.0;  // game time at its end, s
    double tickMs = 0.0, drawMs = 0.0;
    std::string phase;
    double wallMs() const { return tickMs + drawMs; }
};

struct Trip {
    double loadMs = 0.0;
    std::vector<Frame> frames;
    std::string quality;
    bool finished = false;
    std::string error;
};

// The same quality the game would start with from this data folder.
void ApplyStoredQuality(Engine& engine) {
    QualitySettings& quality = QualitySettings::Of(engine);
    if (const int stored = Progress::QualityLevel(); stored >= 0 && stored < int(quality.levels().size())) {
        quality.SetQualityLevel(stored, true);
    }
}

Trip PlayTrip(const std::filesystem::path& data) {
    Trip trip;
    Engine engine{EngineConfig{.assetsDir = BUSLINE_ASSETS_DIR, .dataDir = data, .seed = 7, .echoLog = false, .headless = false}};
    RegisterGameTypes(engine.types());
    ApplyStoredQuality(engine);
    trip.quality = QualitySettings::Of(engine).current().name;
    RenderWindow view;
    if (!view.Open(engine, RenderWindowOptions{})) {
        trip.error = "no window: " + view.lastError();
        return trip;
    }
    SoundOutput sound;
    sound.Open();  // the dummy driver, or none: Frame is then a no-op

    auto t0 = Clock::now();
    if (!engine.scenes().LoadSceneNow("Gameplay")) {
        trip.error = "the Gameplay scene did not load";
        return trip;
    }
    trip.loadMs = Ms(Clock::now() - t0);
    GameObject& driver = engine.world().Create("Autopilot");
    engine.world().DontDestroyOnLoad(driver);
    Autopilot& pilot = driver.AddComponent<Autopilot>();
    pilot.levels = 1 << 30;
    driver.AddComponent<MenuPilot>();  // takes the trip's gift card, as the game's autopilot does

    constexpr int kMostFrames = 60 * 600;
    trip.frames.reserve(60 * 240);
    while (pilot.trips() < 1 && int(trip.frames.size()) < kMostFrames && !engine.quitRequested()) {
        Frame f;
        f.index = int(trip.frames.size());
        t0 = Clock::now();
        engine.Tick(kFrame);
        const auto t1 = Clock::now();
        const WindowEvents events = view.window().PollEvents(engine);
        view.Present(engine, events.resized);
        sound.Frame(engine);
        f.tickMs = Ms(t1 - t0);
        f.drawMs = Ms(Clock::now() - t1);
        f.at = engine.clock().time();
        f.phase = pilot.phase();
        trip.frames.push_back(std::move(f));
    }
    trip.finished = pilot.trips() >= 1;
    if (!trip.finished) trip.error = "the trip did not finish (autopilot phase \"" + pilot.phase() + "\")";
    return trip;
}

double Percentile(std::vector<double> values, double p) {
    if (values.empty()) return 0.0;
    const auto k = static_cast<std::size_t>(p * double(values.size() - 1) + 0.5);
    std::nth_element(values.begin(), values.begin() + long(k), values.end());
    return values[k];
}

void ListSlowest(const Trip& trip, int count) {
    std::vector<const Frame*> order;
    for (const Frame& f : trip.frames) order.push_back(&f);
    const auto n = std::min<std::size_t>(std::size_t(count), order.size());
    std::partial_sort(order.begin(), order.begin() + long(n), order.end(),
                      [](const Frame* a, const Frame* b) { return a->wallMs() > b->wallMs(); });
    for (std::size_t i = 0; i < n; ++i) {
        const Frame& f = *order[i];
        std::fprintf(stderr, "bench_window: frame %d at %.2f s: %.1f ms (tick %.1f, draw %.1f), phase \"%s\"\n", f.index, f.at,
                     f.wallMs(), f.tickMs, f.drawMs, f.phase.c_str());
    }
}

void BM_WindowedFreshTripFrames(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    for (auto _ : state) {
        char folder[] = "/tmp/busline-window-XXXXXX";
        if (!mkdtemp(folder)) return state.SkipWithError("no temporary folder");
        const Trip trip = PlayTrip(folder);
        std::filesystem::remove_all(folder);
        if (!trip.finished || trip.frames.size() < 2) return state.SkipWithError(trip.error.c_str());

        // The first frame runs the scene's starts; the trip's own frames follow.
        const Frame& first = trip.frames.front();
        const auto longest = std::max_element(trip.frames.begin() + 1, trip.frames.end(),
                                              [](const Frame& a, const Frame& b) { return a.wallMs() < b.wallMs(); });
        std::vector<double> walls, ticks, draws;
        int over = 0;
        for (auto f = trip.frames.begin() + 1; f != trip.frames.end(); ++f) {
            walls.push_back(f->wallMs());
            ticks.push_back(f->tickMs);
            draws.push_back(f->drawMs);
            if (f->wallMs() > kGoalMs) ++over;
        }
        state.counters["load_ms"] = trip.loadMs;
        state.counters["first_frame_ms"] = first.wallMs();
        state.counters["longest_trip_frame_ms"] = longest->wallMs();
        state.counters["longest_tick_ms"] = longest->tickMs;
        state.counters["longest_draw_ms"] = longest->drawMs;
        state.counters["longest_at_s"] = longest->at;
        state.counters["p99_frame_ms"] = Percentile(walls, 0.99);
        state.counters["p50_frame_ms"] = Percentile(walls, 0.50);
        state.counters["p99_tick_ms"] = Percentile(ticks, 0.99);
        state.counters["p99_draw_ms"] = Percentile(draws, 0.99);
        state.counters["frames_over_50ms"] = over;
        state.counters["trip_frames"] = double(trip.frames.size());
        state.SetLabel(trip.quality + "; longest: a trip frame, phase \"" + longest->phase + "\"; load " +
                       std::to_string(int(trip.loadMs)) + " ms before the first frame");
        if (const char* n = std::getenv("BUSLINE_WINDOW_SLOWEST")) ListSlowest(trip, std::atoi(n));
    }
}
BENCHMARK(BM_WindowedFreshTripFrames)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
