/*
 * Turns the command line into a filled AppOptions, or into the exit code to leave with. CLI11
 * writes each given value straight into its field and runs the validators built here on single
 * values while it parses. Rules that tie several options together come after the parse, one by
 * one, and the first one broken prints a single line to stderr and returns 2. An empty result
 * means the program should go on.
 */
#include "AppOptions.h"

#include "GameVersion.h"

#include <CLI/CLI.hpp>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <utility>

namespace busline {
namespace {

// Game time long enough for any soak run (115 days), short enough to be a real number.
constexpr double kMaxSeconds = 1e7;

// "%g" drops needless zeros, so 24.0 reads "24" in the messages, and 1e7 reads "1e+07".
std::string Number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

// CLI11's own range checks let "nan" through (every comparison with it is false).
CLI::Validator FiniteIn(double lo, double hi) {
    // Built once and captured by value along with the bounds, because the validator is called
    // during the parse, after this function has returned.
    const std::string range = Number(lo) + " to " + Number(hi);
    return CLI::Validator(
        [lo, hi, range](std::string& text) -> std::string {
            char* end = nullptr;
            const double value = std::strtod(text.c_str(), &end);
            // strtod stops at the first character it cannot use: for "12abc" end points at the
            // "a", so the text is not whole. Empty text needs its own test, since there end equals
            // both the start and the finish.
            const bool whole = !text.empty() && end == text.c_str() + text.size();
            // In CLI11 an empty string means the value passed, and other text is the error
            // message. Both bounds are allowed: an hour of 0 or 24 passes, 24.5 does not.
            if (whole && std::isfinite(value) && value >= lo && value <= hi) return {};
            return "wants a number from " + range + ", not \"" + text + "\"";
        },
        "NUMBER " + range);
}

// Digits only: "-1" would otherwise wrap round to a huge unsigned number.
template <class T>
CLI::Validator WholeNumber() {
    // The type sets the upper limit: from_chars reports a number too large for T through ec, so
    // with a 32-bit int 2147483647 passes and 2147483648 is refused.
    return CLI::Validator(
        [](std::string& text) -> std::string {
            T value{};
            const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
            // from_chars alone would accept "-5" for a signed T such as the int of --levels; the
            // digit test refuses it.
            const bool digitsOnly = !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
            if (digitsOnly && ec == std::errc() && end == text.data() + text.size()) return {};
            return "wants a whole number from 0 to " + std::to_string(std::numeric_limits<T>::max()) + ", not \"" +
                   text + "\"";
        },
        "UINT");
}

// What a recorded run fixes cannot be asked for again when it plays back.
std::optional<std::string> ReplayConflict(const AppOptions& o, bool seedGiven) {
    // Returns the first conflict as a message, or nothing. The two --record rules come first
    // because they hold without --replay; the table below matters only for a replay. seedGiven is
    // passed in because the seed has a default value, so the field alone cannot show whether the
    // player set it.
    if (!o.record.empty() && !o.replay.empty()) return "--record and --replay do not go together";
    if (!o.record.empty() && !o.adsServer.empty()) return "--record plays without --ads-server (downloads arrive at no fixed frame)";
    if (o.replay.empty()) return std::nullopt;
    // Each flag is paired with whether it was given, judged by its field differing from the
    // default. "--levels 0" therefore counts as not given. A new option whose value the recording
    // supplies needs a row here.
    const std::pair<bool, const char*> fixed[] = {
        {o.autopilot, "--autopilot"}, {o.keys, "--keys"}, {o.gamepad, "--gamepad"},        {o.levels > 0, "--levels"},          {seedGiven, "--seed"},
        {!o.scene.empty(), "--scene"}, {o.hour.has_value(), "--hour"}, {o.seconds.has_value(), "--seconds"}, {!o.adsServer.empty(), "--ads-server"},
    };
    // Table order decides which flag is named: with both --keys and --hour given, the message
    // speaks of --keys.
    for (const auto& [given, flag] : fixed) {
        if (given) return std::string("--replay plays the recorded run: ") + flag + " comes from the recording";
    }
    return std::nullopt;
}

}  // namespace

// Splits at the first "x" and wants each side to be used up entirely by its number. width and
// height may already have been overwritten when it returns false, so callers should use them only
// on true.
bool ParseSize(const std::string& text, int& width, int& height) {
    const auto x = text.find('x');
    if (x == std::string::npos) return false;
    try {
        std::size_t used = 0;
        width = std::stoi(text.substr(0, x), &used);
        // stoi ignores what follows the number, so the count of characters used is compared with
        // the length of the part: "1280 x720" fails here with 4 used out of 5.
        if (used != x) return false;
        height = std::stoi(text.substr(x + 1), &used);
        // For "1280x720" x is 4 and the size is 8, so 8 - 4 - 1 = 3 characters must be used;
        // "1280x720p" leaves one over and fails.
        if (used != text.size() - x - 1) return false;
    } catch (const std::exception&) {
        // stoi throws when a side has no number, as in "x720", and when the number does not fit an
        // int.
        return false;
    }
    // The limits are inclusive: 320x200 and 16384x16384 pass, 319x200 does not.
    return width >= 320 && height >= 200 && width <= 16384 && height <= 16384;
}

// The options are bound to the fields by reference, so a field whose option is absent keeps the
// default from AppOptions.h. On an error return some fields may already be filled.
std::optional<int> ParseAppOptions(int argc, char** argv, AppOptions& options) {
    CLI::App app{"busline: drive the bus, pick them up, drop them off"};
    app.add_flag("--headless", options.headless, "No window and no audio device");
    app.add_flag("--fast", options.fast, "Headless only: run frames back to back at a fixed 1/60 s");
    // The option is kept so that its count can later tell an empty value from no option at all.
    CLI::Option* dataDir =
        app.add_option("--data-dir", options.dataDir, "Folder for saved progress (default $XDG_DATA_HOME/busline)");
    app.add_option("--assets", options.assetsDir, "Folder of the game's data files");
    CLI::Option* seed = app.add_option("--seed", options.seed, "Seed of the random generator")->check(WholeNumber<std::uint64_t>());
    app.add_option("--scene", options.scene, "Start in this scene instead of the splash");
    // The field is an optional, so "--seconds 0" stays distinct from no time limit.
    app.add_option("--seconds", options.seconds, "Quit after this many seconds of game time")->check(FiniteIn(0.0, kMaxSeconds));
    app.add_option("--log", options.logFile, "Also append the log to this file");
    app.add_flag("--fullscreen", options.fullscreen, "Start in fullscreen (F11 toggles)");
    app.add_flag("--windowed", options.windowed, "Start in a window");
    app.add_option("--size", options.size, "Window size, WxH (default 1280x720)");
    app.add_option("--screenshot", options.screenshot, "Save a PNG of the window after --at seconds of game time, then quit (with --autopilot --levels N: go on to the last trip)");
    app.add_option("--at", options.screenshotAt, "Game time of the --screenshot, in seconds")->check(FiniteIn(0.0, kMaxSeconds));
    app.add_option("--hour", options.hour, "Start the gameplay scene at this time of day (0-24), under a clear sky")->check(FiniteIn(0.0, 24.0));
    app.add_flag("--autopilot", options.autopilot, "Let the autopilot play the gameplay scene through the player's inputs");
    app.add_option("--levels", options.levels, "With --autopilot: quit with 0 after this many trips")->check(WholeNumber<int>());
    app.add_option("--ads-server", options.adsServer, "Advertisement settings server for this run (https://...)");
    app.add_option("--ca-file", options.caFile, "Also trust the certificates in this PEM file for it")->check(CLI::ExistingFile);
    app.add_flag("--keys", options.keys, "With --autopilot: play from the splash on by key events into the window, as a person at the keyboard");
    app.add_flag("--gamepad", options.gamepad, "With --autopilot: as --keys, by the buttons of a virtual gamepad plugged in for the run");
    app.add_option("--record", options.record, "Write a replay of this run (the seed, the stored progress, every frame's input) to FILE");
    app.add_option("--replay", options.replay, "Play a recorded run back (on a temporary data folder unless --data-dir names a new one)");
    app.add_flag("--world-hash", options.worldHash, "On exit also print a fingerprint of the final world (to compare runs)");
    app.set_version_flag("--version", std::string("busline ") + kGameVersion);
    try {
        // CLI11 throws for --help and --version too. Those types derive from ParseError, so their
        // handlers must stand before the general one, or asking for help would be reported as an
        // error with code 2.
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::CallForAllHelp& e) {
        return app.exit(e);
    } catch (const CLI::CallForVersion& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        // One line, and the usual exit code of a bad command line.
        std::fprintf(stderr, "busline: %s (see --help)\n", e.what());
        return 2;
    }
    // An empty dataDir later means the default folder. Without this test, --data-dir "$DIR" with
    // DIR unset would quietly use the player's usual progress.
    if (dataDir->count() > 0 && options.dataDir.empty()) {
        std::fprintf(stderr, "busline: --data-dir wants a folder, not an empty string\n");
        return 2;
    }
    int w = 0, h = 0;
    // Only the form is checked here and w and h are dropped; the text stays in options.size and is
    // parsed again when the window is set up.
    if (!options.size.empty() && !ParseSize(options.size, w, h)) {
        std::fprintf(stderr, "busline: --size wants WxH, like 1280x720, not \"%s\"\n", options.size.c_str());
        return 2;
    }
    if (!options.screenshot.empty() && options.headless) {
        std::fprintf(stderr, "busline: --screenshot needs a window (drop --headless; without a display set SDL_VIDEODRIVER=offscreen)\n");
        return 2;
    }
    if (!options.adsServer.empty() && options.adsServer.rfind("https://", 0) != 0) {
        std::fprintf(stderr, "busline: --ads-server wants an https:// address, not \"%s\"\n", options.adsServer.c_str());
        return 2;
    }
    if ((options.keys || options.gamepad) && (!options.autopilot || options.headless)) {
        std::fprintf(stderr, "busline: --%s needs --autopilot and a window (no --headless)\n", options.keys ? "keys" : "gamepad");
        return 2;
    }
    // Reached with both flags set only when --autopilot is on and --headless is off, as the test
    // above has already turned the other cases away.
    if (options.keys && options.gamepad) {
        std::fprintf(stderr, "busline: --keys or --gamepad, not both\n");
        return 2;
    }
    // The count, not the value, shows that a seed was given: "--seed 1" equals the default and
    // still conflicts with --replay.
    if (auto error = ReplayConflict(options, seed->count() > 0)) {
        std::fprintf(stderr, "busline: %s\n", error->c_str());
        return 2;
    }
    if (options.fast && !options.headless) {
        std::fprintf(stderr, "busline: --fast needs --headless\n");
        return 2;
    }
    return std::nullopt;
}

}  // namespace busline
