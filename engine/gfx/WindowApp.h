#pragma once
#include <filesystem>
#include <memory>
#include <string>

#include "gfx/FrameCapture.h"
#include "gfx/FramePacer.h"
#include "gfx/Renderer.h"
#include "platform/WindowOptions.h"

namespace busline {

class Engine;
class InputRouter;
class Window;

struct WindowAppOptions {
    WindowOptions window;
    std::string fontPath = kDefaultFontPath;
    // Where the screenshot action saves (busline-<frame>.png).
    std::filesystem::path screenshotDir = ".";
    // settings/<name>.json in the engine's assets.
    std::string bindings = "Bindings";
};

// The window, its input and the renderer, for the game loop: Open once, then
// Frame after each engine tick. Keeps Screen in step with the window and
// honours Screen::SetResolution, vSyncCount and the window's own actions
// (fullscreen toggle, screenshot).
class WindowApp {
public:
    WindowApp();
    ~WindowApp();
    WindowApp(const WindowApp&) = delete;
    WindowApp& operator=(const WindowApp&) = delete;

    // False with the reason in the engine's log and lastError(). The window's
    // input goes to `engine` until this WindowApp goes, which must be first.
    bool Open(Engine& engine, const WindowAppOptions& options);
    // Polls input into the engine's queue (the next tick delivers it), draws
    // the world and swaps.
    void Frame(Engine& engine);
    // Draws the world as it is now and reads it back, without swapping.
    CapturedFrame Capture(Engine& engine);
    // Capture, written as a PNG.
    bool SaveScreenshot(Engine& engine, const std::filesystem::path& path);

    bool quitRequested() const { return quit_; }
    bool focused() const { return focused_; }
    const FrameStats& lastStats() const { return stats_; }
    const std::string& lastError() const { return error_; }
    Window& window() { return *window_; }
    Renderer& renderer() { return *renderer_; }
    Vec2 drawableSize() const;

private:
    void SyncScreen(Engine& engine, bool windowChanged);
    void RunWindowActions(Engine& engine);
    // The key caps the HUD shows, from the player's bindings.
    void ShowKeyCaps(Engine& engine);
    bool Fail(Engine& engine, std::string error);

    Engine* engine_ = nullptr;
    std::unique_ptr<Window> window_;
    std::unique_ptr<InputRouter> input_;
    std::unique_ptr<Renderer> renderer_;
    std::unique_ptr<FramePacer> pacer_;
    WindowAppOptions options_;
    FrameStats stats_;
    std::string error_;
    bool quit_ = false;
    bool focused_ = true;
    int appliedVSync_ = -1;
    int appliedBindings_ = -1;
    // What the window last told Screen, to spot game code asking for a change.
    int screenWidth_ = 0, screenHeight_ = 0;
    bool screenFullscreen_ = false;
};

}  // namespace busline
