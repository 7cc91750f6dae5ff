/*
 * Gives an ad test a temporary folder, an Engine that keeps its data there, and scripted
 * replacements for ad networks and the link opener. Restart drops the engine and builds another on
 * the same folder, so saved files carry over while references into the old engine become invalid;
 * Reinstall empties the folder first. A test then moves the engine forward with Step or StepUntil
 * and judges the outcome by the log, the call counters or the files left behind.
 */
#pragma once
// An engine on the shipped assets with its own data folder, a scripted
// network adapter, and helpers to step frames until something happens.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <thread>

#include "GameTypes.h"
#include "ads/AdInitializer.h"
#include "ads/AdNetworks.h"
#include "ads/AdServerSettings.h"
#include "core/Engine.h"
#include "menus/ExternalLink.h"

namespace busline::test {

inline constexpr float kFrame = 1.0f / 60.0f;

// A folder removed with its contents afterwards.
class ScratchDir {
public:
    ScratchDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "busline-ads-XXXXXX").string();
        // mkdtemp writes a unique suffix over the six X characters, so pattern holds the real
        // folder name only after this call.
        if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
    }
    ~ScratchDir() {
        // With an error_code a failed removal is reported quietly; an exception leaving a
        // destructor would end the whole test run.
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    const std::filesystem::path& path() const { return path_; }
    void Write(const std::string& relative, const std::string& text) const {
        const auto file = path_ / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
    }

private:
    std::filesystem::path path_;
};

// A file that cannot be opened reads as an empty string, so a comparison with expected text fails
// instead of throwing.
inline std::string ReadFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A network whose fill the test decides; it counts what it was asked.
class ScriptedNetwork final : public AdNetwork {
public:
    // Shared between the network and the test, so the counts stay readable after the network has
    // been handed to the engine.
    struct Calls {
        int asked = 0;
        int shown = 0;
        int loads = 0;
        int banners = 0;
    };
    ScriptedNetwork(std::shared_ptr<Calls> calls, bool fills, bool bannerLoads = false)
        : calls_(std::move(calls)), fills_(fills), bannerLoads_(bannerLoads) {}
    bool HasAdReady() override {
        ++calls_->asked;
        return fills_;
    }
    void RequestAd() override { ++calls_->loads; }
    void ShowAd() override { ++calls_->shown; }
    bool ShowBanner() override {
        ++calls_->banners;
        return bannerLoads_;
    }

private:
    std::shared_ptr<Calls> calls_;
    bool fills_;
    bool bannerLoads_;
};

class AdsTest : public ::testing::Test {
protected:
    AdsTest() { Restart(); }

    // A new run on the same data folder (a relaunch).
    void Restart(const std::filesystem::path& assets = BUSLINE_ASSETS_DIR) {
        // The old engine has to be gone before the new one is built, or two engines would be alive
        // on one data folder.
        engine.reset();
        engine = std::make_unique<Engine>(EngineConfig{.assetsDir = assets, .dataDir = data.path(), .echoLog = false});
        RegisterGameTypes(engine->types());
        AdInitializer::InstallHooks(*engine);
    }
    // A first launch: nothing saved yet.
    void Reinstall() {
        // Dropped before the folder is emptied, so nothing the old engine might still write can
        // survive the cleaning.
        engine.reset();
        for (const auto& entry : std::filesystem::directory_iterator(data.path())) std::filesystem::remove_all(entry.path());
        Restart();
    }
    Engine& e() { return *engine; }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) e().Tick(kFrame);
    }
    // Frames until `done` holds; the wall-clock deadline only guards against a hang.
    bool StepUntil(const std::function<bool()>& done, double seconds = 20.0) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            Step();
            // Lets real time pass between frames, for work that frames do not pace, such as a
            // server's reply.
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }
    bool Logged(const std::string& fragment) const { return engine->log().Contains(fragment); }
    int CountLogged(const std::string& fragment) const {
        int n = 0;
        // Adds one per matching line, even if the fragment occurs twice in it.
        for (const auto& line : engine->log().lines()) n += line.text.find(fragment) != std::string::npos;
        return n;
    }
    std::string LogText() const {
        std::string all;
        for (const auto& line : engine->log().lines()) all += line.text + "\n";
        return all;
    }
    std::shared_ptr<ScriptedNetwork::Calls> Script(AdvertisementType type, bool fills) {
        auto calls = std::make_shared<ScriptedNetwork::Calls>();
        AdNetworks::Of(e()).Set(type, std::make_unique<ScriptedNetwork>(calls, fills));
        return calls;
    }
    // Links the game opens land here instead of a browser.
    void ExternalLinkOpener(std::vector<std::string>& opened) {
        // The list is captured by reference and must outlive the opener's use. The opener is set
        // on the current engine, so call this after Restart.
        ExternalLink::SetOpener(e(), [&opened](const std::string& address) { opened.push_back(address); });
    }
    std::filesystem::path LocalCopy() const { return data.path() / "com.busline.game.xml"; }

    // Declared before the engine, so the engine is destroyed first and the folder is removed after
    // it.
    ScratchDir data;
    std::unique_ptr<Engine> engine;
};

}  // namespace busline::test
