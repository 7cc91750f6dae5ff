// The runtime's own cost: a frame of components that do nothing, and
// scheduled operations.
#include <benchmark/benchmark.h>

#include "core/Engine.h"

namespace busline {
namespace {

class Idle : public Component {
public:
    // The clobber makes the compiler assume memory was touched, so the call keeps a body to run.
    void Update() override { benchmark::ClobberMemory(); }
};

class Pinger : public Component {
public:
    int runs = 0;
    void Ping() { ++runs; }
    // The name given here is the one InvokeRepeating passes as a string, so the two must stay
    // equal.
    static void Describe(TypeBuilder<Pinger>& t) { t.Op("Ping", &Pinger::Ping); }
};

void BM_FrameOfIdleComponents(benchmark::State& state) {
    Engine engine({.echoLog = false});
    const int count = static_cast<int>(state.range(0));
    // Ten components per object, as on a typical scene object with children.
    for (int i = 0; i < count / 10; ++i) {
        GameObject& o = engine.world().Create("o" + std::to_string(i));
        for (int k = 0; k < 10; ++k) o.AddComponent<Idle>();
    }
    // One untimed tick keeps first-frame work out of the measurement.
    engine.Tick(1.0f / 60.0f);
    for (auto _ : state) engine.Tick(1.0f / 60.0f);
    // The rate is count times iterations over elapsed time, then inverted to seconds per
    // component: 1000 components in 20 microseconds give 20e-9, printed as 20n.
    state.counters["ns_per_component"] =
        benchmark::Counter(static_cast<double>(count), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameOfIdleComponents)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_RepeatingOperations(benchmark::State& state) {
    Engine engine({.echoLog = false});
    engine.types().Add<Pinger>("Pinger");
    // The interval equals the tick length, so each of the 100 objects falls due about once per
    // tick.
    for (int i = 0; i < 100; ++i) engine.world().Create("p").AddComponent<Pinger>().InvokeRepeating("Ping", 0.0f, 1.0f / 60.0f);
    for (auto _ : state) engine.Tick(1.0f / 60.0f);
}
BENCHMARK(BM_RepeatingOperations)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace busline

BENCHMARK_MAIN();
