// busline: the game's executable.
#include <algorithm>
#include <chrono>
#include <ctime>
#include <cmath>
#include <csignal>
#include <filesystem>
#include <cstdio>
#include <utility>

#include "AppOptions.h"
#include "DataFolder.h"
#include "GameFiles.h"
#include "DataFolderLock.h"
#include "FocusPause.h"
#include "GameLoop.h"
#include "GameTypes.h"
#include "GameVersion.h"
#include "ReplayFolder.h"
#include "WindowApp.h"
#include "ads/AdServerSettings.h"
#include "ads/RatingSystem.h"
#include "autopilot/Autopilot.h"
#include "autopilot/MenuPilot.h"
#include "avatar/ScreenShotScript.h"
#include "core/Engine.h"
#include "frame/Progress.h"
#include "gameplay/GameplayController.h"
#include "gameplay/PassengerComfort.h"
#include "gameplay/ReplayPlayer.h"
#include "gameplay/ReplayRecorder.h"
#include "gameplay/WorldHash.h"
#include "hud/InputAxes.h"
#include "menus/ExternalLink.h"
#include "menus/SelectionMenuController.h"
#include "platform/Browser.h"
#include "platform/Window.h"
#include "render/QualitySettings.h"
#include "render/Screen.h"
#include "sky/Sky.h"
#include "sound/SoundOutput.h"
#include "ui/Slider.h"
#include "ui/UiInputWatch.h"

using namespace busline;

namespace {

void OnInterrupt(int) { RequestLoopStop(); }

// A gauge as a whole number from 0 to 100 of its range.
int GaugePercent(const Slider* gauge) {
    if (!gauge || gauge->maxValue <= gauge->minValue) return 0;
    const float share = (gauge->value() - gauge->minValue) / (gauge->maxValue - gauge->minValue);
    return static_cast<int>(std::lround(std::clamp(share, 0.0f, 1.0f) * 100.0f));
}

std::string Summary(Engine& engine, const LoopResult& r, int trips) {
    char line[512];
    const double ratio = r.wallSeconds > 0.0 ? r.simulatedSeconds / r.wallSeconds : 0.0;
    std::snprintf(line, sizeof line, "busline: scene %s, simulated %.2f s in %.2f s wall (%.1fx real time)",
                  engine.scenes().activeSceneName().c_str(), r.simulatedSeconds, r.wallSeconds, ratio);
    std::string summary = line;
    if (auto* hub = engine.world().FindObjectOfType<GameplayController>()) {
        std::snprintf(line, sizeof line, ", trips %d, coins %d, level %d", trips, Progress::TotalCoins(),
                      Progress::SelectedLevel());
        summary += line;
        if (hub->currentVehicle) {
            const Vec3 p = hub->currentVehicle->transform().position();
            std::snprintf(line, sizeof line, ", bus at (%.3f, %.3f, %.3f)", p.x, p.y, p.z);
            summary += line;
        }
        std::snprintf(line, sizeof line, ", condition %d, fuel %d, mood %d", GaugePercent(hub->Damage.get()), GaugePercent(hub->Fuel.get()),
                      GaugePercent(hub->MoodSwings.get()));
        summary += line;
        if (const auto* comfort = hub->gameObject().GetComponent<PassengerComfort>(); comfort && comfort->lastScore()) {
            summary += ", comfort " + std::to_string(*comfort->lastScore());
        }
    }
    return summary;
}

// The pad's way to do what the autopilot's keys do: A presses and brakes
// in menus, the d-pad walks and drives, the left trigger brakes, X the door,
// the guide button the engine.
const char* PadControlFor(const std::string& key) {
    static const std::pair<const char*, const char*> kPad[] = {
        {"Return", "a"}, {"Left", "dpleft"}, {"Right", "dpright"}, {"Up", "dpup"}, {"Down", "dpdown"},
        {"Space", "lefttrigger"}, {"E", "x"}, {"I", "guide"}, {"Escape", "b"}, {"P", "start"}};
    for (const auto& [k, pad] : kPad)
        if (key == k) return pad;
    return nullptr;
}

// The recording's file, checked whole, made by this very game on these very data.
std::optional<ReplayReader> OpenReplay(const std::string& file, std::uint64_t assetsHash) {
    std::optional<ReplayReader> tape;
    try {
        tape.emplace(ReplayReader::FromFile(file));
    } catch (const ReplayError& e) {
        std::fprintf(stderr, "busline: cannot replay %s\n", e.what());
        return std::nullopt;
    }
    const ReplayHeader& h = tape->header();
    if (h.gameVersion != kGameVersion || h.assetsHash != assetsHash) {
        std::fprintf(stderr, "busline: %s was recorded by busline %s (data %016llx); this is busline %s (data %016llx): it cannot be replayed here\n",
                     file.c_str(), h.gameVersion.c_str(), static_cast<unsigned long long>(h.assetsHash), kGameVersion,
                     static_cast<unsigned long long>(assetsHash));
        return std::nullopt;
    }
    return tape;
}

// A recorded run and its replay read the same calendar.
void UseGameTimeCalendar(Engine& engine, std::int64_t startUtc) {
    engine.SetWallClock(std::make_unique<GameTimeWallClock>(engine.clock(), startUtc));
    RatingSystem::SetClock(engine, [&engine] { return std::chrono::system_clock::from_time_t(static_cast<std::time_t>(engine.wallClock().NowUtc())); });
}

}  // namespace

int main(int argc, char** argv) {
    AppOptions options;
    if (auto exitCode = ParseAppOptions(argc, argv, options)) return *exitCode;

    EngineConfig config;
    config.assetsDir = FindAssetsFolder(options.assetsDir);
    if (config.assetsDir.empty()) {
        std::fprintf(stderr, "busline: no data folder beside the executable (share/games/busline); pass --assets DIR\n");
        return 1;
    }
    const bool recording = !options.record.empty(), replaying = !options.replay.empty();
    // The data files, and the input names a replay's frames are written in.
    std::string inputNames;
    for (auto names : {InputAxes::DeclaredAxes(), InputAxes::DeclaredButtons()}) {
        for (std::string_view name : names) inputNames.append(name).push_back('\n');
    }
    const std::uint64_t assetsHash = recording || replaying ? HashDataFiles(config.assetsDir, inputNames) : 0;
    std::optional<ReplayReader> tape;
    ReplayFolder replayFolder;
    if (replaying) {
        tape = OpenReplay(options.replay, assetsHash);
        if (!tape) return 2;
        std::string error;
        if (!replayFolder.Prepare(options.dataDir, tape->header(), error)) {
            std::fprintf(stderr, "busline: %s\n", error.c_str());
            return 2;
        }
        options.seed = tape->header().seed;
        options.hour = tape->header().hour;
    }
    config.dataDir = replaying ? replayFolder.path() : ResolveDataFolder(options.dataDir);
    const DataFolderLock lock(config.dataDir);
    if (!lock.held()) {
        std::fprintf(stderr, "busline: %s\n", lock.error().c_str());
        return lock.inUse() ? 1 : 2;
    }
    config.seed = options.seed;
    config.logFile = options.logFile;
    config.headless = options.headless;
    Engine engine(config);
    RegisterGameTypes(engine.types());
    std::optional<ReplayRecorder> recorder;
    std::optional<ReplayPlayer> player;
    if (recording || replaying) {
        // The same systems in the same order in both, before any scene.
        InputAxes::Of(engine);
        Screen::Of(engine);
        UiInputWatch::Of(engine);
    }
    if (recording) {
        ReplayHeader header;
        header.gameVersion = kGameVersion;
        header.assetsHash = assetsHash;
        header.seed = options.seed;
        header.wallClockStart = engine.wallClock().NowUtc();
        header.autopilot = options.autopilot;
        header.hour = options.hour;
        header.progress = engine.prefs().Entries();
        header.files = ReadDataFiles(config.dataDir);
        header.firstScene = options.scene.empty() ? engine.scenes().firstScene() : options.scene;
        if (options.autopilot && !options.keys && !options.gamepad && options.scene.empty()) header.firstScene = "Gameplay";
        UseGameTimeCalendar(engine, header.wallClockStart);
        recorder.emplace(engine, header);
    }
    if (replaying) {
        UseGameTimeCalendar(engine, tape->header().wallClockStart);
        player.emplace(engine, std::move(*tape));
    }
    if (!options.adsServer.empty() || !options.caFile.empty()) AdServerSettings::Override(engine, options.adsServer, options.caFile);
    // The player's graphics choice holds from the first frame, whichever scene comes first.
    if (const int stored = Progress::QualityLevel(); stored >= 0 && stored < int(QualitySettings::Of(engine).levels().size())) {
        QualitySettings::Of(engine).SetQualityLevel(stored, true);
    }

    // The window and the sound device exist only outside --headless.
    WindowApp window;
    SoundOutput sound;
    if (!options.headless) {
        WindowAppOptions wo;
        wo.window.fullscreen = options.fullscreen && !options.windowed;
        if (!options.size.empty()) ParseSize(options.size, wo.window.width, wo.window.height);
        if (std::string font = FindFont(config.assetsDir); !font.empty()) wo.fontPath = std::move(font);
        if (!window.Open(engine, wo)) {
            std::fprintf(stderr, "busline: cannot open a window: %s\n", window.lastError().c_str());
            return 1;
        }
        if (!sound.Open()) engine.log().Warning("busline: no sound: " + sound.error());
        // A replay plays the recorded input: the keyboard, mouse and pads stand aside.
        if (replaying) window.window().SetDeviceInput(false);
        ExternalLink::SetOpener(engine, [&engine](const std::string& address) {
            std::string error;
            if (!Browser::Open(address, error)) engine.log().Warning("busline: cannot open a link: " + error);
        });
    }

    // The autopilot plays the trip; it starts where the trip is.
    std::string first = options.scene.empty() ? engine.scenes().firstScene() : options.scene;
    const bool byDevice = options.keys || options.gamepad;
    if (options.autopilot && !byDevice && options.scene.empty()) first = "Gameplay";
    if (player) first = player->header().firstScene;
    if (!engine.scenes().LoadSceneNow(first)) {
        std::fprintf(stderr, "busline: cannot start in scene \"%s\"\n", first.c_str());
        return 1;
    }

    if (options.hour) {
        // A fixed hour under a clear sky: the level's own draw of the weather stands aside.
        for (auto* draw : engine.world().FindObjectsOfType<SelectionMenuController>(true)) draw->setEnabled(false);
        for (Sky* sky : engine.world().FindObjectsOfType<Sky>(true)) sky->timeOfDay = *options.hour;
    }

    // The pilot's object: the autopilot, and a recorder's or a replay's
    // point in the frame around it, made at the same moment either way.
    const bool recordedPilot = options.autopilot || (player && player->header().autopilot);
    GameObject* pilotObject = nullptr;
    if (options.autopilot || recorder || player) {
        pilotObject = &engine.world().Create(recordedPilot ? "Autopilot" : "Replay");
        engine.world().DontDestroyOnLoad(*pilotObject);
    }
    if (recorder) recorder->AttachTo(*pilotObject);
    if (player) player->AttachTo(*pilotObject);
    Autopilot* pilot = nullptr;
    if (options.autopilot) {
        GameObject& driver = *pilotObject;
        pilot = &driver.AddComponent<Autopilot>();
        pilot->levels = options.levels > 0 ? options.levels : 1 << 30;
        if (options.keys) {
            pilot->keys = [&engine, &window](const std::string& key, bool down) {
                if (!window.window().PushKey(key, down)) engine.log().Error("busline: no key \"" + key + "\"");
            };
        } else if (options.gamepad) {
            if (!window.window().AttachVirtualGamepad()) {
                std::fprintf(stderr, "busline: cannot plug in a virtual gamepad: %s\n", window.window().lastError().c_str());
                return 1;
            }
            pilot->keys = [&engine, &window](const std::string& key, bool down) {
                const char* pad = PadControlFor(key);
                if (!pad || !window.window().PressVirtualGamepad(pad, down)) engine.log().Error("busline: no pad control for \"" + key + "\"");
            };
        } else {
            // From a menu scene it walks the menus to the level first.
            driver.AddComponent<MenuPilot>();
        }
    }
    if (recorder) recorder->CloseSlotOn(*pilotObject);

    std::signal(SIGINT, OnInterrupt);
    std::signal(SIGTERM, OnInterrupt);
    // Before each frame: a recording notes what the devices did, a replay puts it back.
    FrameLength frameLength;
    if (recorder) {
        frameLength = [&](float delta) -> std::optional<float> {
            recorder->BeginFrame(delta);
            return delta;
        };
    } else if (player) {
        frameLength = [&](float) { return player->BeginFrame([&engine] { PauseOnFocusLoss(engine); }); };
    }
    const LoopResult result = RunGameLoop(engine, options.fast, options.seconds, [&]() {
        if (options.headless) return true;
        // The F key's screenshots go through the window.
        if (engine.clock().frameCount() % 30 == 1) {
            for (ScreenShotScript* shooter : engine.world().FindObjectsOfType<ScreenShotScript>(true)) {
                if (!shooter->capture) shooter->capture = [&](const std::string& path) { return window.SaveScreenshot(engine, path); };
            }
        }
        const bool wasFocused = window.focused();
        window.Frame(engine);
        // In the background the game hears nothing and a level waits on its
        // pause screen; the window lets go of held keys itself.
        if (wasFocused && !window.focused() && !player) {
            PauseOnFocusLoss(engine);
            if (recorder) recorder->FocusLost();
        }
        sound.SetMuted(!window.focused());
        sound.Frame(engine);
        if (!options.screenshot.empty() && engine.clock().time() >= options.screenshotAt) {
            if (!window.SaveScreenshot(engine, options.screenshot)) {
                engine.log().Error("busline: cannot save the screenshot \"" + options.screenshot + "\"");
                engine.RequestQuit(1);
                return false;
            }
            engine.log().Info("busline: screenshot saved to " + std::filesystem::absolute(options.screenshot).string());
            // An autopilot with trips to make goes on to its last one.
            if (pilot && options.levels > 0) {
                options.screenshot.clear();
                return true;
            }
            return false;
        }
        return !window.quitRequested();
    }, frameLength);
    const int trips = pilot ? pilot->trips() : player ? player->trips() : 0;
    engine.log().Info(Summary(engine, result, trips));
    if (options.worldHash) {
        char line[64];
        std::snprintf(line, sizeof line, "busline: world hash %016llx", static_cast<unsigned long long>(WorldHash(engine)));
        engine.log().Info(line);
    }
    if (recorder) {
        std::string error;
        if (!ReplayWriter::Save(options.record, recorder->Finish(engine.exitCode()), error)) {
            engine.log().Error("busline: cannot save the replay: " + error);
            return 1;
        }
        engine.log().Info("busline: replay saved to " + options.record);
    }
    // The recorded run ended where the tape does; its own ending is the replay's.
    if (player && !engine.quitRequested()) return player->recordedExitCode();
    return engine.exitCode();
}
