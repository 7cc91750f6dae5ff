#pragma once
// An engine over a temporary assets folder with the render, UI and sky types,
// and a hidden offscreen window with the renderer when GL is available.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "core/Engine.h"
#include "core/Math.h"
#include "gfx/RenderWindow.h"
#include "platform/Window.h"

namespace busline::test {

// Set before SDL starts: no display is needed.
void UseOffscreenVideo();

// Call once a GL context exists. The driver is unloaded with the last context,
// and a leak found at exit inside an unloaded library has no name to match in
// tests/sanitizer/lsan.supp; this keeps every loaded library mapped until exit.
void KeepLoadedLibrariesMapped();

// A hidden offscreen window of its own on the given API; null where none opens.
std::unique_ptr<Window> OpenHiddenWindow(GlApi api);

class EngineFixture : public ::testing::Test {
protected:
    EngineFixture();
    ~EngineFixture() override;

    Engine& engine() { return *engine_; }
    World& world() { return engine_->world(); }
    void Write(const std::string& relative, const std::string& text);

    GameObject& AddCamera(Vec3 position, Vec3 eulerDegrees, const std::string& tag = "MainCamera");
    GameObject& AddBox(const std::string& name, Vec3 position, Color color, Vec3 scale = Vec3(1.0f), const std::string& mesh = "box");

    std::filesystem::path root;

private:
    std::unique_ptr<Engine> engine_;
};

class GfxFixture : public EngineFixture {
protected:
    void SetUp() override;
    // Replaces the window with one of this size; false (with a failure) if it will not open.
    bool Reopen(int width, int height);

    std::unique_ptr<RenderWindow> view;
};

// Mean of r, g and b over the frame, 0..255.
double MeanBrightness(const CapturedFrame& frame);

}  // namespace busline::test
