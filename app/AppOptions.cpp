#include "AppOptions.h"

#include <CLI/CLI.hpp>

namespace busline {

std::optional<int> ParseAppOptions(int argc, char** argv, AppOptions& options) {
    CLI::App app{"busline: drive the bus, pick them up, drop them off"};
    app.add_flag("--headless", options.headless, "No window and no audio device");
    app.add_flag("--fast", options.fast, "Headless only: run frames back to back at a fixed 1/60 s");
    app.add_option("--data-dir", options.dataDir, "Folder for saved progress (default $XDG_DATA_HOME/busline)");
    app.add_option("--assets", options.assetsDir, "Folder of the game's data files");
    app.add_option("--seed", options.seed, "Seed of the random generator");
    app.add_option("--scene", options.scene, "Start in this scene instead of the splash");
    app.add_option("--seconds", options.seconds, "Quit after this many seconds of game time")->check(CLI::NonNegativeNumber);
    app.add_option("--log", options.logFile, "Also append the log to this file");
    app.add_flag("--autopilot", options.autopilot, "Let the autopilot play the gameplay scene through the player's inputs");
    app.add_option("--levels", options.levels, "With --autopilot: quit with 0 after this many trips")->check(CLI::NonNegativeNumber);
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return app.exit(e);
    }
    if (options.fast && !options.headless) {
        std::fprintf(stderr, "busline: --fast needs --headless\n");
        return 2;
    }
    return std::nullopt;
}

}  // namespace busline
