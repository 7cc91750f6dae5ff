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
class Window;

struct RenderWindowOptions {
    WindowOptions window;
    std::string fontPath = kDefaultFontPath;
};

// A window with the renderer in its GL context: Open once, then Present
// after each engine tick. Keeps Screen in step with the window, honours
// Screen::SetResolution and the engine's vSyncCount, and keeps at most one
// frame queued for the GL driver.
class RenderWindow {
public:
    RenderWindow();
    ~RenderWindow();
    RenderWindow(const RenderWindow&) = delete;
    RenderWindow& operator=(const RenderWindow&) = delete;

    // False with the reason in the engine's log and lastError().
    bool Open(Engine& engine, const RenderWindowOptions& options);
    // Draws the world and swaps; `windowChanged` when the window's size or
    // mode changed since the last (Screen then follows the window).
    void Present(Engine& engine, bool windowChanged);
    // Draws the world as it is now and reads it back, without swapping.
    CapturedFrame Capture(Engine& engine);
    // Capture, written as a PNG.
    bool SaveScreenshot(Engine& engine, const std::filesystem::path& path);

    bool isOpen() const { return renderer_ != nullptr; }
    const FrameStats& lastStats() const { return stats_; }
    const std::string& lastError() const { return error_; }
    Window& window() { return *window_; }
    Renderer& renderer() { return *renderer_; }
    Vec2 drawableSize() const;

private:
    void SyncScreen(Engine& engine, bool windowChanged);
    bool Fail(Engine& engine, std::string error);

    std::unique_ptr<Window> window_;
    std::unique_ptr<Renderer> renderer_;
    std::unique_ptr<FramePacer> pacer_;
    FrameStats stats_;
    std::string error_;
    int appliedVSync_ = -1;
    // What the window last told Screen, to spot game code asking for a change.
    int screenWidth_ = 0, screenHeight_ = 0;
    bool screenFullscreen_ = false;
};

}  // namespace busline
