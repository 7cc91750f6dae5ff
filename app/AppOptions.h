#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace busline {

// What the command line asked for.
struct AppOptions {
    bool headless = false;
    bool fast = false;
    std::string dataDir;
    std::string assetsDir;
    std::uint64_t seed = 1;
    std::string scene;
    std::optional<double> seconds;
    std::string logFile;
    bool fullscreen = false;
    bool windowed = false;
    std::string size;  // WxH
    std::string screenshot;
    double screenshotAt = 0.0;
    std::optional<float> hour;  // time of day to start at
    bool autopilot = false;
    int levels = 0;  // with the autopilot: quit after this many trips (0: keep going)
    std::string adsServer;  // advertisement settings server for this run
    std::string caFile;     // extra trusted certificates for it
    bool keys = false;  // with the autopilot: play from the splash by real key events
    bool gamepad = false;  // the same by the buttons of a virtual gamepad
    std::string record;  // write a replay of this run here
    std::string replay;  // play this recorded run back
    bool worldHash = false;  // print a fingerprint of the final world on exit
};

// "1280x720" into its two numbers; false when malformed.
bool ParseSize(const std::string& text, int& width, int& height);

// Parses argv; on --help or an error returns the exit code to leave with.
std::optional<int> ParseAppOptions(int argc, char** argv, AppOptions& options);

}  // namespace busline
