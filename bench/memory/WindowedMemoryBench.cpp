// Peak memory of the windowed game on SDL's offscreen driver (the software
// rasteriser), and what takes it: the real executable plays the gameplay
// scene under the autopilot while its mappings are sampled from /proc, and
// the sample with the most resident memory is split by kind of mapping.
// Arg 0 runs the game as shipped; arg 1 with the rasteriser drawing on the
// main thread (LP_NUM_THREADS=0), which shows what the driver's threads and
// the frames queued for them add.
#include <benchmark/benchmark.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

// Resident kilobytes by kind of mapping.
using Breakdown = std::map<std::string, long>;

std::string KindOf(const std::string& name, unsigned long start, unsigned long size) {
    if (name == "[heap]") return "heap_mb";
    if (name.rfind("[stack", 0) == 0) return "stacks_mb";
    if (name.find("/dev/dri") != std::string::npos || name.find("memfd:") != std::string::npos ||
        name.find("/dev/shm") != std::string::npos || name.find("SYSV") != std::string::npos)
        return "shared_buffers_mb";
    if (name.empty()) {
        // glibc gives each thread arena a 64 MiB-aligned reservation of its own.
        constexpr unsigned long kArena = 64ul << 20;
        return start % kArena == 0 && size <= kArena ? "thread_arenas_mb" : "other_anonymous_mb";
    }
    if (name.find(".so") != std::string::npos) return "libraries_mb";
    return "other_files_mb";
}

// One pass over /proc/PID/smaps: resident kB per kind.
Breakdown Sample(pid_t pid) {
    Breakdown b;
    std::ifstream smaps("/proc/" + std::to_string(pid) + "/smaps");
    std::string line, kind;
    while (std::getline(smaps, line)) {
        if (line.empty()) continue;
        const bool header = std::isxdigit(static_cast<unsigned char>(line[0])) && line.find('-') < line.find(' ');
        if (header) {
            std::istringstream in(line);
            std::string range, perms, offset, dev, inode, name;
            in >> range >> perms >> offset >> dev >> inode;
            std::getline(in >> std::ws, name);
            const auto dash = range.find('-');
            const unsigned long start = std::stoul(range.substr(0, dash), nullptr, 16);
            const unsigned long end = std::stoul(range.substr(dash + 1), nullptr, 16);
            kind = KindOf(name, start, end - start);
        } else if (line.rfind("Rss:", 0) == 0) {
            b[kind] += std::stol(line.substr(4));
        }
    }
    return b;
}

long Total(const Breakdown& b) {
    long sum = 0;
    for (const auto& [kind, kb] : b) sum += kb;
    return sum;
}

// VmHWM in kB: the true peak, whatever the sampling missed.
long HighWaterMark(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
    return 0;
}

struct Run {
    Breakdown atPeak;
    long hwmKb = 0;
    bool ok = false;
};

Run PlayWindowed(const std::filesystem::path& data, bool rasteriserOnMainThread, double seconds) {
    Run run;
    const pid_t pid = fork();
    if (pid < 0) return run;
    if (pid == 0) {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        if (rasteriserOnMainThread) setenv("LP_NUM_THREADS", "0", 1);
        const std::string secondsText = std::to_string(seconds);
        const std::string dataText = data.string();
        std::freopen("/dev/null", "w", stdout);
        std::freopen("/dev/null", "w", stderr);
        execl(BUSLINE_GAME, BUSLINE_GAME, "--scene", "Gameplay", "--autopilot", "--seconds", secondsText.c_str(), "--data-dir",
              dataText.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds * 4.0 + 120.0);
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            return run;
        }
        Breakdown now = Sample(pid);
        if (Total(now) > Total(run.atPeak)) run.atPeak = std::move(now);
        if (const long hwm = HighWaterMark(pid)) run.hwmKb = hwm;
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
    }
    run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return run;
}

void BM_WindowedPeakMemory(benchmark::State& state) {
    const bool rasteriserOnMainThread = state.range(0) != 0;
    for (auto _ : state) {
        char folder[] = "/tmp/busline-memory-XXXXXX";
        if (!mkdtemp(folder)) return state.SkipWithError("no temporary folder");
        // Long enough to load, walk, board and drive through the town.
        const Run run = PlayWindowed(folder, rasteriserOnMainThread, 40.0);
        std::filesystem::remove_all(folder);
        if (!run.ok) return state.SkipWithError("the windowed game did not run to its end (a display driver missing?)");
        state.counters["peak_rss_mb"] = static_cast<double>(run.hwmKb) / 1024.0;
        state.counters["sampled_rss_mb"] = static_cast<double>(Total(run.atPeak)) / 1024.0;
        for (const auto& [kind, kb] : run.atPeak) state.counters[kind] = static_cast<double>(kb) / 1024.0;
    }
}
BENCHMARK(BM_WindowedPeakMemory)->ArgName("single_threaded_rasteriser")->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
