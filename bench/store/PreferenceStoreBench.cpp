// Cost of a committed write to a real file, and of the cached reads the game makes every frame.
#include "store/PreferenceStore.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using busline::PreferenceStore;

// A temp folder for one benchmark run, removed afterwards.
class ScratchFolder {
public:
    ScratchFolder() {
        // mkdtemp writes the folder's real name over the six X's, so it needs a mutable buffer.
        std::string pattern = (std::filesystem::temp_directory_path() / "busline-bench-store-XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
    }
    ~ScratchFolder() {
        // The error_code overload keeps a filesystem error from being thrown out of the
        // destructor.
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    // A copy would remove the same folder a second time, perhaps while the other was still using
    // it.
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    std::filesystem::path File() const { return path_ / "prefs.db"; }

private:
    std::filesystem::path path_;
};

// Writes setting/0 up to setting/(keys - 1). With 200 keys, the setting/7 and setting/123 used
// below already exist.
PreferenceStore FilledStore(const std::filesystem::path& file, int keys) {
    PreferenceStore store = PreferenceStore::Open(file, [](const std::string& line) {
        std::fprintf(stderr, "%s\n", line.c_str());
    });
    for (int i = 0; i < keys; ++i) store.SetInt("setting/" + std::to_string(i), i);
    return store;
}

// Median and p99 of single writes as counters: the mean hides how the slow ones cluster.
template <class Write>
void MeasureWrites(benchmark::State& state, Write write) {
    // Declared before the store and so destroyed after it: the folder must outlive the store that
    // has its file there.
    ScratchFolder folder;
    PreferenceStore store = FilledStore(folder.File(), 200);
    // A store that fell back to something other than disk would give figures that say nothing
    // about file writes.
    if (!store.IsPersistent()) return state.SkipWithError("store is not on disk");
    std::vector<double> micros;
    // Reserving up front keeps the vector's growth out of the loop that the library times.
    micros.reserve(state.max_iterations);
    int i = 0;
    for (auto _ : state) {
        // The clock is read right around the write, so storing the sample is not part of it.
        const auto start = std::chrono::steady_clock::now();
        write(store, i++);
        micros.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(micros.begin(), micros.end());
    // Both figures are plain picks from the sorted samples: 1000 of them give index 500 here and
    // 990 for the p99. A single sample gives index 0 for both.
    state.counters["median_us"] = micros[micros.size() / 2];
    state.counters["p99_us"] = micros[micros.size() * 99 / 100];
    state.counters["max_us"] = micros.back();
    // The WAL checkpoint (fsync) lands on roughly one write in a thousand.
    state.counters["over_1ms"] = static_cast<double>(
        micros.end() - std::upper_bound(micros.begin(), micros.end(), 1000.0));
}

void BM_SetIntToFile(benchmark::State& state) {
    // The counter rises on each call, so a write never repeats the value before it.
    MeasureWrites(state, [](PreferenceStore& store, int i) { store.SetInt("setting/7", i); });
}
BENCHMARK(BM_SetIntToFile);

void BM_SetStringToFile(benchmark::State& state) {
    MeasureWrites(state, [](PreferenceStore& store, int i) {
        // The text cycles through 100 routes, and neighbouring writes differ even at the wrap from
        // 99 to 0.
        store.SetString("profile/last route", "Route " + std::to_string(i % 100) + " via Marktplatz");
    });
}
BENCHMARK(BM_SetStringToFile);

void BM_GetIntCached(benchmark::State& state) {
    ScratchFolder folder;
    const PreferenceStore store = FilledStore(folder.File(), 200);
    for (auto _ : state) benchmark::DoNotOptimize(store.GetInt("setting/123"));
}
BENCHMARK(BM_GetIntCached);

void BM_GetStringCached(benchmark::State& state) {
    ScratchFolder folder;
    PreferenceStore store = FilledStore(folder.File(), 200);
    store.SetString("hud/speed unit", "km/h");
    for (auto _ : state) benchmark::DoNotOptimize(store.GetString("hud/speed unit"));
}
BENCHMARK(BM_GetStringCached);

void BM_OpenWith200Keys(benchmark::State& state) {
    ScratchFolder folder;
    // The returned store is a temporary, destroyed at the end of this statement, before the first
    // timed open.
    FilledStore(folder.File(), 200);
    // Each pass also destroys the store it opened, so the time covers both.
    for (auto _ : state) benchmark::DoNotOptimize(PreferenceStore::Open(folder.File(), {}).IsPersistent());
}
BENCHMARK(BM_OpenWith200Keys)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
