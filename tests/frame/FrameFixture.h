#pragma once
// Engines for the frame tests: one on the shipped assets, or one on a scratch
// assets folder the test writes; helpers to step them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "GameTypes.h"
#include "ads/AdsTypes.h"
#include "core/Engine.h"
#include "GameTypes.h"
#include "frame/FrameTypes.h"
#include "ui/UiTypes.h"

namespace busline::test {

inline constexpr float kFrame = 1.0f / 60.0f;

inline std::filesystem::path ShippedAssets() { return BUSLINE_ASSETS_DIR; }

// A fresh folder, removed with everything in it afterwards.
class ScratchFolder {
public:
    ScratchFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "busline-frame-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed for " + pattern);
        path_ = pattern;
    }
    ~ScratchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    void Write(const std::string& relative, const std::string& text) const {
        const auto file = path_ / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
    }

private:
    std::filesystem::path path_;
};

inline std::unique_ptr<Engine> MakeEngine(const std::filesystem::path& assets, const std::filesystem::path& data = {}) {
    auto engine = std::make_unique<Engine>(EngineConfig{.assetsDir = assets, .dataDir = data, .echoLog = false});
    RegisterGameTypes(engine->types());
    return engine;
}

class FrameTest : public ::testing::Test {
protected:
    // Starts on the shipped assets; tests that need their own data call UseAssets.
    FrameTest() : engine(MakeEngine(ShippedAssets())) {}

    void UseAssets(const std::filesystem::path& assets, const std::filesystem::path& data = {}) {
        engine.reset();
        engine = MakeEngine(assets, data);
    }

    Engine& e() { return *engine; }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine->Tick(kFrame);
    }
    // Steps until `done` holds or `maxSeconds` of game time pass; false on timeout.
    bool RunUntil(const std::function<bool()>& done, double maxSeconds = 10.0) {
        const double end = engine->clock().time() + maxSeconds;
        while (!done()) {
            if (engine->clock().time() > end) return false;
            engine->Tick(kFrame);
        }
        return true;
    }
    // The scenes that were active, in order, while stepping until `done`.
    std::vector<std::string> ScenesUntil(const std::function<bool()>& done, double maxSeconds = 10.0) {
        std::vector<std::string> seen{engine->scenes().activeSceneName()};
        const double end = engine->clock().time() + maxSeconds;
        while (!done() && engine->clock().time() <= end) {
            engine->Tick(kFrame);
            if (engine->scenes().activeSceneName() != seen.back()) seen.push_back(engine->scenes().activeSceneName());
        }
        return seen;
    }
    bool ActiveIs(const std::string& scene) { return engine->scenes().activeSceneName() == scene; }
    int ErrorCount() const {
        int n = 0;
        for (const auto& line : engine->log().lines()) n += line.level == LogLevel::Error ? 1 : 0;
        return n;
    }
    int LineCount(const std::string& text) const {
        int n = 0;
        for (const auto& line : engine->log().lines()) n += line.text == text ? 1 : 0;
        return n;
    }
    std::string Errors() const {
        std::string all;
        for (const auto& line : engine->log().lines()) {
            if (line.level == LogLevel::Error) all += line.text + "\n";
        }
        return all;
    }

    std::unique_ptr<Engine> engine;
};

}  // namespace busline::test
