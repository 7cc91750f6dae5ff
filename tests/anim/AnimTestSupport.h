/*
 * Steps an engine in fixed frames, measures the angle between poses, loads controllers, counts log
 * lines and provides scratch asset folders. An engine or database that reads from a TempAssets
 * should be declared after it, because the folder is deleted with the object.
 */
#pragma once
// Shared helpers of the animation, sky and HUD tests.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include "anim/AnimatorController.h"
#include "core/AssetRef.h"
#include "core/Engine.h"

namespace busline::test {

constexpr float kFrame = 1.0f / 60.0f;

inline std::filesystem::path ShippedAssets() { return BUSLINE_SHIPPED_ASSETS; }

inline void RunFrames(Engine& engine, int frames) {
    for (int i = 0; i < frames; ++i) engine.Tick(kFrame);
}
inline void RunFor(Engine& engine, float seconds) { RunFrames(engine, static_cast<int>(std::lround(seconds / kFrame))); }

// Rotation between two orientations, degrees.
inline float DegreesBetween(const Quat& a, const Quat& b) {
    // A quaternion and its negative are the same rotation, hence abs. The cap at 1 stops a
    // rounding excess from turning acos into NaN.
    const float d = std::min(1.0f, std::abs(glm::dot(glm::normalize(a), glm::normalize(b))));
    return glm::degrees(2.0f * std::acos(d));
}
inline Quat Euler(float x, float y, float z) { return QuatFromEulerDegrees({x, y, z}); }

inline AssetRef<AnimatorController> LoadController(Engine& engine, const std::string& name) {
    return {name, AnimatorController::LoadAsset(engine.assets(), name)};
}

inline int CountLines(const Log& log, const std::string& fragment) {
    int n = 0;
    // Adds one per matching line, however often the fragment occurs in it.
    for (const auto& line : log.lines()) n += line.text.find(fragment) != std::string::npos;
    return n;
}

// A scratch assets folder of its own per test.
class TempAssets {
public:
    TempAssets() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "-" + info->name();
        // Names of parameterized tests contain slashes, which would otherwise make nested folders.
        for (char& c : name) {
            if (c == '/') c = '_';
        }
        root_ = std::filesystem::temp_directory_path() / ("busline-anim-" + std::to_string(::getpid()) + "-" + name);
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_);
    }
    ~TempAssets() { std::filesystem::remove_all(root_); }
    // A copy would delete the folder while the other object still uses it.
    TempAssets(const TempAssets&) = delete;
    TempAssets& operator=(const TempAssets&) = delete;

    const std::filesystem::path& root() const { return root_; }
    void Write(const std::string& relative, const std::string& text) const {
        const auto file = root_ / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
    }

private:
    std::filesystem::path root_;
};

}  // namespace busline::test
