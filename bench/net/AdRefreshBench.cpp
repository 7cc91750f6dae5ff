// The longest frame of the main menu while the advertisement settings refresh
// downloads and applies a 64 KiB document from a loopback https server,
// against the longest frame of the same run without a refresh.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "GameTypes.h"
#include "LoopbackServer.h"
#include "ads/AdServerSettings.h"
#include "ads/AdvertisementHandler.h"
#include "core/Engine.h"

namespace {

using namespace busline;
using Clock = std::chrono::steady_clock;

// Runs the main menu against a local server through the same frame loop three times: to warm up,
// idle, and with a settings refresh under way. The refresh's callback sets the flag that lets the
// last pass end, so that pass spans the whole refresh however long it takes. Only the time inside
// Engine::Tick counts as frame time, not the wait for the next frame.
constexpr int kFrames = 240;
constexpr auto kFramePeriod = std::chrono::microseconds(16667);

// About 64 KiB of real settings: events with many weighted networks, icons.
std::string Document() {
    const char* networks[] = {"Admob", "VireoAd", "AppLovin", "AdColony", "Vungle", "IconAd", "Chartboost"};
    std::string doc = "<Bench><ApplicationBrandName Value=\"busline\"/><AdvertisementIcons><DelayPerAd Value=\"5\"/><Icons>";
    for (int i = 0; i < 40; ++i) {
        doc += "<I><Icon Value=\"https://cdn.example.org/icon" + std::to_string(i) + ".png\"/><PlayStoreURL Value=\"https://store.example.org/app" +
               std::to_string(i) + "\"/></I>";
    }
    doc += "</Icons></AdvertisementIcons>";
    // Both loops stop adding at 65336 bytes. One more network entry takes under 90 bytes and the
    // closing tags 24, so the 200 bytes held back keep the document just below 65536.
    for (int e = 0; doc.size() < 64 * 1024 - 200; ++e) {
        doc += "<Advertisement Name=\"GameComplete\"><SkipCount>" + std::to_string(e % 3) + "</SkipCount>";
        for (int n = 0; n < 20 && doc.size() < 64 * 1024 - 200; ++n) {
            doc += "<AdvertisementType Name=\"" + std::string(networks[n % 7]) + "\"><Percentage>" + std::to_string(n + 1) + "</Percentage></AdvertisementType>";
        }
        doc += "</Advertisement>";
    }
    return doc + "</Bench>";
}

struct Run {
    double longestMs = 0.0;
    double meanMs = 0.0;
};

// Frames at a 60 Hz pace; `busy` tells whether the refresh is still running.
template <class Busy>
Run Frames(Engine& engine, Busy busy) {
    Run run;
    double total = 0.0;
    int frames = 0;
    auto next = Clock::now();
    // At least 240 frames, about 4 s, so the longest frames come from runs of similar length;
    // beyond that the loop goes on until busy() turns false.
    while (frames < kFrames || busy()) {
        const auto start = Clock::now();
        engine.Tick(1.0f / 60.0f);
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        run.longestMs = std::max(run.longestMs, ms);
        total += ms;
        ++frames;
        // The due time advances from the previous due time and not from now, so a late frame is
        // caught up. After a 40 ms first frame the second starts at once, since its due time of
        // 16.7 ms has passed.
        next += kFramePeriod;
        std::this_thread::sleep_until(next);
    }
    run.meanMs = total / frames;
    return run;
}

void BM_LongestFrameWhileTheSettingsRefresh(benchmark::State& state) {
    test::LoopbackServer server;
    const std::string doc = Document();
    server.Write("advertisement_settings/com.busline.game.xml", doc);
    const std::filesystem::path data = std::filesystem::temp_directory_path() / "busline-bench-net";
    // Clears what an earlier, interrupted run may have left, so the engine starts with an empty
    // data folder.
    std::filesystem::remove_all(data);
    std::filesystem::create_directories(data);
    for (auto _ : state) {
        Engine engine(EngineConfig{.assetsDir = BUSLINE_ASSETS_DIR, .dataDir = data, .echoLog = false});
        RegisterGameTypes(engine.types());
        // Set before the scene loads, so that settings requests from then on go to the loopback
        // server.
        AdServerSettings::Override(engine, server.url(), server.certFile());
        engine.scenes().LoadSceneNow("MainMenu");
        AdvertisementHandler& handler = AdvertisementHandler::GetInstance();
        // The result is dropped: one-off work in the first frames after loading would otherwise
        // count as the idle run's longest frame.
        Frames(engine, [] { return false; });  // warm up
        const Run idle = Frames(engine, [] { return false; });
        // Captured by reference in both lambdas, so it must outlive the refresh pass.
        bool done = false;
        handler.LoadAdvertisementSettingsOnline([&] { done = true; });
        const Run refresh = Frames(engine, [&] { return !done; });
        state.counters["doc_bytes"] = static_cast<double>(doc.size());
        state.counters["events_applied"] = static_cast<double>(handler.AdEvents.size());
        state.counters["longest_frame_ms_without"] = idle.longestMs;
        state.counters["longest_frame_ms_with_refresh"] = refresh.longestMs;
        state.counters["mean_frame_ms_without"] = idle.meanMs;
        state.counters["mean_frame_ms_with_refresh"] = refresh.meanMs;
        // The callback carries no result, so the parsed events are checked as well.
        if (!done || handler.AdEvents.empty()) state.SkipWithError("the refresh did not apply the document");
    }
    // The engine has been destroyed with the loop body by now, so it no longer uses the folder.
    std::filesystem::remove_all(data);
}
BENCHMARK(BM_LongestFrameWhileTheSettingsRefresh)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
