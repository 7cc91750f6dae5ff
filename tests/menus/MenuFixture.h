#pragma once
// Engines for the menu tests on the shipped assets, with the shipped scenes'
// buttons pressed by path as a tap would.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "GameTypes.h"
#include "core/Engine.h"
#include "core/GameObject.h"
#include "hud/InputAxes.h"
#include "ui/Button.h"

namespace busline::test {

inline constexpr float kFrame = 1.0f / 60.0f;

class MenuTest : public ::testing::Test {
protected:
    MenuTest() : engine(std::make_unique<Engine>(EngineConfig{.assetsDir = BUSLINE_ASSETS_DIR, .echoLog = false})) {
        RegisterGameTypes(engine->types());
    }

    Engine& e() { return *engine; }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine->Tick(kFrame);
    }
    bool ActiveIs(const std::string& scene) { return engine->scenes().activeSceneName() == scene; }
    // Steps until `scene` is active; false after `maxSeconds` of game time.
    bool RunUntilScene(const std::string& scene, double maxSeconds = 10.0) {
        const double end = engine->clock().time() + maxSeconds;
        while (!ActiveIs(scene)) {
            if (engine->clock().time() > end) return false;
            engine->Tick(kFrame);
        }
        return true;
    }
    void Open(const std::string& scene) {
        ASSERT_TRUE(engine->scenes().LoadSceneNow(scene)) << scene;
        Step();
    }

    GameObject* Find(const std::string& path) { return engine->world().Find(path); }
    // Presses the button at `path` like a tap; false when it is hidden, missing or locked.
    bool Press(const std::string& path) {
        GameObject* object = Find(path);
        if (!object) return false;
        Button* button = object->GetComponent<Button>();
        if (!button || !button->IsInteractable()) return false;
        button->Press();
        return true;
    }
    void PressBack() {
        InputAxes::Of(e()).SetButton("Back", true);
        Step();
        InputAxes::Of(e()).SetButton("Back", false);
        Step();
    }
    bool Shown(const std::string& path) { return Find(path) != nullptr; }

    template <class T>
    T& Only() {
        T* found = engine->world().FindObjectOfType<T>(true);
        EXPECT_TRUE(found);
        return *found;
    }

    std::string Errors() const {
        std::string all;
        for (const auto& line : engine->log().lines()) {
            if (line.level == LogLevel::Error) all += line.text + "\n";
        }
        return all;
    }
    int LineCount(const std::string& text) const {
        int n = 0;
        for (const auto& line : engine->log().lines()) n += line.text == text ? 1 : 0;
        return n;
    }

    std::unique_ptr<Engine> engine;
};

}  // namespace busline::test
