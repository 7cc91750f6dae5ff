// busline: the game's executable.
#include <csignal>
#include <cstdio>

#include "AppOptions.h"
#include "DataFolder.h"
#include "GameLoop.h"
#include "GameTypes.h"
#include "core/Engine.h"

using namespace busline;

namespace {

void OnInterrupt(int) { RequestLoopStop(); }

std::string Summary(Engine& engine, const LoopResult& r) {
    char line[256];
    const double ratio = r.wallSeconds > 0.0 ? r.simulatedSeconds / r.wallSeconds : 0.0;
    std::snprintf(line, sizeof line, "busline: scene %s, simulated %.2f s in %.2f s wall (%.1fx real time)",
                  engine.scenes().activeSceneName().c_str(), r.simulatedSeconds, r.wallSeconds, ratio);
    return line;
}

}  // namespace

int main(int argc, char** argv) {
    AppOptions options;
    if (auto exitCode = ParseAppOptions(argc, argv, options)) return *exitCode;

    EngineConfig config;
    config.assetsDir = options.assetsDir.empty() ? BUSLINE_DEFAULT_ASSETS : options.assetsDir;
    config.dataDir = ResolveDataFolder(options.dataDir);
    config.seed = options.seed;
    config.logFile = options.logFile;
    config.headless = true;  // the window arrives with the renderer
    Engine engine(config);
    RegisterGameTypes(engine.types());
    InstallGameSystems(engine);
    if (!options.headless) engine.log().Info("busline: no window yet; running headless");

    const std::string first = options.scene.empty() ? engine.scenes().firstScene() : options.scene;
    if (!engine.scenes().LoadSceneNow(first)) {
        std::fprintf(stderr, "busline: cannot start in scene \"%s\"\n", first.c_str());
        return 1;
    }

    std::signal(SIGINT, OnInterrupt);
    std::signal(SIGTERM, OnInterrupt);
    const LoopResult result = RunGameLoop(engine, options.fast, options.seconds);
    engine.log().Info(Summary(engine, result));
    return engine.exitCode();
}
