#pragma once
// Engines on the shipped assets with a wall clock the test sets, and the
// shipped scenes' buttons pressed by path as a tap would.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "GameTypes.h"
#include "core/Engine.h"
#include "core/GameObject.h"
#include "core/WallClock.h"
#include "ui/Button.h"
#include "hud/InputAxes.h"
#include "ui/Text.h"

namespace busline::test {

inline constexpr float kFrame = 1.0f / 60.0f;
inline constexpr std::int64_t kHour = 3600;
// 2026-03-01T12:00:00Z
inline constexpr std::int64_t kMarch1 = 1772366400;

class RewardsTest : public ::testing::Test {
protected:
    RewardsTest() { Restart(); }

    // A new run on the same data folder (none: a fresh in-memory store).
    void Restart(const std::filesystem::path& data = {}) {
        engine.reset();
        engine = std::make_unique<Engine>(EngineConfig{.assetsDir = BUSLINE_ASSETS_DIR, .dataDir = data, .echoLog = false});
        RegisterGameTypes(engine->types());
        auto manual = std::make_unique<ManualWallClock>(kMarch1);
        clock = manual.get();
        engine->SetWallClock(std::move(manual));
    }

    Engine& e() { return *engine; }
    PreferenceStore& prefs() { return engine->prefs(); }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine->Tick(kFrame);
    }
    void Open(const std::string& scene) {
        ASSERT_TRUE(engine->scenes().LoadSceneNow(scene)) << scene;
        Step();
    }
    GameObject* Find(const std::string& path) { return engine->world().Find(path); }
    bool Shown(const std::string& path) {
        GameObject* object = Find(path);
        return object && object->activeInHierarchy() && !object->destroyPending();
    }
    std::string TextAt(const std::string& path) {
        GameObject* object = Find(path);
        const Text* text = object ? object->GetComponent<Text>() : nullptr;
        return text ? text->text : "<no text at " + path + ">";
    }
    // Presses the button at `path` like a tap; false when it is hidden, missing or locked.
    bool Press(const std::string& path) {
        GameObject* object = Find(path);
        if (!object || !object->activeInHierarchy()) return false;
        Button* button = object->GetComponent<Button>();
        if (!button || !button->IsInteractable()) return false;
        button->Press();
        return true;
    }
    int LineCount(const std::string& text) const {
        int n = 0;
        for (const auto& line : engine->log().lines()) n += line.text == text ? 1 : 0;
        return n;
    }
    std::string Errors() const {
        std::string all;
        for (const auto& line : engine->log().lines())
            if (line.level == LogLevel::Error) all += line.text + "\n";
        return all;
    }

    std::unique_ptr<Engine> engine;
    ManualWallClock* clock = nullptr;
};

}  // namespace busline::test
