#pragma once
#include <filesystem>
#include <memory>
#include <string>

#include "gfx/RenderWindow.h"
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

// The game's window for the game loop: Open once, then Frame after each
// engine tick. Routes the window's input through the player's bindings into
// the engine, shows the bound keys on the HUD's key caps, and runs the
// window's own actions (fullscreen toggle, screenshot).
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
    bool SaveScreenshot(Engine& engine, const std::filesystem::path& path) { return view_.SaveScreenshot(engine, path); }

    bool quitRequested() const { return quit_; }
    bool focused() const { return focused_; }
    const FrameStats& lastStats() const { return view_.lastStats(); }
    const std::string& lastError() const { return view_.lastError(); }
    Window& window() { return view_.window(); }

private:
    void RunWindowActions(Engine& engine);
    // The key caps the HUD shows, from the player's bindings.
    void ShowKeyCaps(Engine& engine);

    Engine* engine_ = nullptr;
    RenderWindow view_;
    std::unique_ptr<InputRouter> input_;
    WindowAppOptions options_;
    bool quit_ = false;
    bool focused_ = true;
    int appliedBindings_ = -1;
};

}  // namespace busline
