/*
 * Owns the window, the renderer and the frame pacer, and runs a frame from the screen settings to
 * the swap. Open must succeed before anything is drawn; until then the renderer is null, which the
 * drawing calls take as the sign to do nothing or fail. Size and full-screen state flow both ways
 * between window and Screen, with SyncScreen deciding which side wins.
 */
#include "gfx/RenderWindow.h"

#include "core/Engine.h"
#include "platform/Window.h"
#include "render/Screen.h"

namespace busline {

RenderWindow::RenderWindow() : window_(std::make_unique<Window>()) {}

RenderWindow::~RenderWindow() {
    pacer_.reset();  // GL objects go before the context
    renderer_.reset();
    window_.reset();
}

// Returns false so that a caller can log, keep the error and leave in one statement.
bool RenderWindow::Fail(Engine& engine, std::string error) {
    error_ = std::move(error);
    engine.log().Error("RenderWindow: " + error_);
    return false;
}

bool RenderWindow::Open(Engine& engine, const RenderWindowOptions& options) {
    if (!window_->Open(options.window)) return Fail(engine, window_->lastError());
    // Made only after the window has opened, because the renderer's setup needs a current GL
    // context.
    renderer_ = std::make_unique<Renderer>();
    pacer_ = std::make_unique<FramePacer>();
    std::string error;
    if (!renderer_->Init(Renderer::DialectOfCurrentContext(), options.fontPath, error)) {
        renderer_.reset();
        return Fail(engine, error);
    }
    engine.log().Info("RenderWindow: " + window_->glDescription());
    // Passing true makes the new window's real size the starting value in Screen, whatever was set
    // there before.
    SyncScreen(engine, true);
    return true;
}

Vec2 RenderWindow::drawableSize() const { return window_->drawableSize(); }

void RenderWindow::Present(Engine& engine, bool windowChanged) {
    if (!renderer_) return;
    SyncScreen(engine, windowChanged);
    // The window is told only when the setting differs from the one last applied.
    if (engine.vSyncCount != appliedVSync_) {
        window_->SetVSync(engine.vSyncCount);
        appliedVSync_ = engine.vSyncCount;
    }
    // Waiting comes before drawing, and EndFrame after the swap closes the frame that the next
    // call waits for.
    pacer_->WaitForPreviousFrame();
    stats_ = renderer_->Draw(engine, window_->drawableSize());
    window_->Swap();
    pacer_->EndFrame();
}

CapturedFrame RenderWindow::Capture(Engine& engine) {
    if (!renderer_) return {};
    const Vec2 size = window_->drawableSize();
    stats_ = renderer_->Draw(engine, size);
    // Read before any swap, since a swap leaves the back buffer's contents undefined. The captured
    // frame is not shown.
    return FrameCapture::ReadBackBuffer(static_cast<int>(size.x), static_cast<int>(size.y));
}

bool RenderWindow::SaveScreenshot(Engine& engine, const std::filesystem::path& path) {
    if (!renderer_) return Fail(engine, "no window to take a screenshot of");
    const CapturedFrame frame = Capture(engine);
    std::string error;
    if (!FrameCapture::SavePng(path, frame, error)) return Fail(engine, error);
    engine.log().Info("RenderWindow: screenshot " + path.string());
    return true;
}

void RenderWindow::SyncScreen(Engine& engine, bool windowChanged) {
    // Screen reads the current engine; only the engine that is current is kept in step.
    if (!Engine::HasCurrent() || &Engine::Current() != &engine) return;
    // A difference from the values stored at the last sync means that someone set Screen since
    // then.
    const bool asked = Screen::width() != screenWidth_ || Screen::height() != screenHeight_ || Screen::fullScreen() != screenFullscreen_;
    // When the window itself changed, its new state wins and a pending request is dropped.
    if (asked && !windowChanged) {
        window_->SetFullscreen(Screen::fullScreen());
        if (!Screen::fullScreen()) window_->SetSize(Screen::width(), Screen::height());
    }
    // What the window really has is read back and stored on both sides, even if it differs from
    // what was asked.
    const Vec2 size = window_->drawableSize();
    screenWidth_ = static_cast<int>(size.x);
    screenHeight_ = static_cast<int>(size.y);
    screenFullscreen_ = window_->fullscreen();
    Screen::SetResolution(screenWidth_, screenHeight_, screenFullscreen_);
}

}  // namespace busline
