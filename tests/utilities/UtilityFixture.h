#pragma once
// A running engine with the frame types registered, and helpers to step it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>

#include "core/Engine.h"
#include "frame/FrameTypes.h"

namespace busline::test {

inline constexpr float kFrame = 1.0f / 60.0f;

class UtilityTest : public ::testing::Test {
protected:
    explicit UtilityTest(std::uint64_t seed = 1, std::filesystem::path assetsDir = {})
        : engine({.assetsDir = std::move(assetsDir), .seed = seed, .echoLog = false}) {
        RegisterFrameTypes(engine.types());
    }

    void Step(int frames = 1, float delta = kFrame) {
        for (int i = 0; i < frames; ++i) engine.Tick(delta);
    }
    // Frames of kFrame until `seconds` of wall time have passed.
    void RunFor(double seconds) {
        const double end = engine.clock().unscaledTime() + seconds;
        while (engine.clock().unscaledTime() + 1e-9 < end) engine.Tick(kFrame);
    }
    GameObject& Create(const std::string& name, Transform* parent = nullptr) { return engine.world().Create(name, parent); }
    int LogCount(const std::string& line) {
        int n = 0;
        for (const auto& l : engine.log().lines()) n += l.text == line ? 1 : 0;
        return n;
    }

    Engine engine;
};

}  // namespace busline::test
