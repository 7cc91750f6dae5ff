/*
 * Runs the window side of the game loop. Open ties the engine's input handler to the InputRouter,
 * then makes the window, the renderer and the pacer; Frame polls events, applies window actions,
 * changed bindings, screen size and vsync, and only then draws and swaps. The last applied
 * bindings revision, vsync count and screen state are remembered, so each frame acts only on
 * differences.
 */
#include "gfx/WindowApp.h"

#include "hud/InputAxes.h"

#include "core/Engine.h"
#include "core/LoadContext.h"
#include "platform/InputRouter.h"
#include "platform/PlayerBindings.h"
#include "platform/Window.h"
#include "render/Screen.h"

namespace busline {

WindowApp::WindowApp() : window_(std::make_unique<Window>()) {}
// The input handler captures this WindowApp, so it is taken off the engine before the members go.
// engine_ is still null if Open was never called.
WindowApp::~WindowApp() {
    if (engine_) engine_->input().SetHandler(nullptr);
    pacer_.reset();  // GL objects go before the context
    renderer_.reset();
    window_.reset();
}

// Returns false so that callers can record, log and leave in one statement.
bool WindowApp::Fail(Engine& engine, std::string error) {
    error_ = std::move(error);
    engine.log().Error("WindowApp: " + error_);
    return false;
}

bool WindowApp::Open(Engine& engine, const WindowAppOptions& options) {
    options_ = options;
    input_ = std::make_unique<InputRouter>(PlayerBindings::Of(engine, options.bindings).bindings());
    // What the window queues reaches the game inside the engine's tick.
    engine_ = &engine;
    engine.input().SetHandler([this, &engine](const InputEvent& e) { input_->Handle(engine, e); });
    ShowKeyCaps(engine);
    // The window comes before the renderer, because Init asks for the dialect of the current GL
    // context.
    if (!window_->Open(options.window)) return Fail(engine, window_->lastError());
    renderer_ = std::make_unique<Renderer>();
    pacer_ = std::make_unique<FramePacer>();
    std::string error;
    if (!renderer_->Init(Renderer::DialectOfCurrentContext(), options.fontPath, error)) return Fail(engine, error);
    engine.log().Info("WindowApp: " + window_->glDescription());
    // Passing true lets the window's real size win over whatever Screen held before.
    SyncScreen(engine, true);
    return true;
}

void WindowApp::ShowKeyCaps(Engine& engine) {
    const PlayerBindings& player = PlayerBindings::Of(engine);
    appliedBindings_ = player.revision();
    // The on-screen key caps show the player's own bindings.
    for (const KeyBinding& b : player.bindings().bindings) {
        InputAxes::Of(engine).SetKeys(b.action, b.keys);
        InputAxes::Of(engine).SetPadButtons(b.action, b.gamepad);
    }
}

Vec2 WindowApp::drawableSize() const { return window_->drawableSize(); }

void WindowApp::Frame(Engine& engine) {
    if (!renderer_) return;
    const WindowEvents events = window_->PollEvents(engine);
    if (events.quit) quit_ = true;
    if (events.focusLost) focused_ = false;
    if (events.focusGained) focused_ = true;
    RunWindowActions(engine);
    // The revision check picks up bindings changed while running; the router and the key caps are
    // updated together so they agree.
    if (const PlayerBindings& player = PlayerBindings::Of(engine); player.revision() != appliedBindings_) {
        input_->SetBindings(engine, player.bindings());
        ShowKeyCaps(engine);
    }
    SyncScreen(engine, events.resized);
    // appliedVSync_ starts at -1, so a vSyncCount of 0 or more is applied on the first frame.
    if (engine.vSyncCount != appliedVSync_) {
        window_->SetVSync(engine.vSyncCount);
        appliedVSync_ = engine.vSyncCount;
    }
    pacer_->WaitForPreviousFrame();
    stats_ = renderer_->Draw(engine, window_->drawableSize());
    window_->Swap();
    pacer_->EndFrame();
}

CapturedFrame WindowApp::Capture(Engine& engine) {
    if (!renderer_) return {};
    const Vec2 size = window_->drawableSize();
    // Draws afresh and reads before any swap, as the back buffer's contents are not dependable
    // after one.
    stats_ = renderer_->Draw(engine, size);
    return FrameCapture::ReadBackBuffer(static_cast<int>(size.x), static_cast<int>(size.y));
}

bool WindowApp::SaveScreenshot(Engine& engine, const std::filesystem::path& path) {
    if (!renderer_) return Fail(engine, "no window to take a screenshot of");
    const CapturedFrame frame = Capture(engine);
    std::string error;
    if (!FrameCapture::SavePng(path, frame, error)) return Fail(engine, error);
    engine.log().Info("WindowApp: screenshot " + path.string());
    return true;
}

void WindowApp::RunWindowActions(Engine& engine) {
    for (const std::string& action : input_->TakePressedActions()) {
        if (action == "Fullscreen") {
            window_->SetFullscreen(!window_->fullscreen());
        } else if (action == "Screenshot") {
            const auto name = "busline-" + std::to_string(engine.clock().frameCount()) + ".png";
            SaveScreenshot(engine, options_.screenshotDir / name);
        }
    }
}

// Reconciles both directions: a change game code made to Screen goes to the window, then the
// window's actual state goes back to Screen. When the window itself changed, its size wins and the
// request is dropped.
void WindowApp::SyncScreen(Engine& engine, bool windowChanged) {
    // Screen reads the current engine; only the engine that is current is kept in step.
    if (!Engine::HasCurrent() || &Engine::Current() != &engine) return;
    // With 1280x720 remembered, a Screen of 1920x1080 counts as a request. A fullscreen toggle
    // from RunWindowActions does not, since it leaves Screen untouched.
    const bool asked = Screen::width() != screenWidth_ || Screen::height() != screenHeight_ || Screen::fullScreen() != screenFullscreen_;
    if (asked && !windowChanged) {
        window_->SetFullscreen(Screen::fullScreen());
        if (!Screen::fullScreen()) window_->SetSize(Screen::width(), Screen::height());
    }
    // Reads the size back instead of trusting the request, so Screen and the remembered values
    // hold what the window really got.
    const Vec2 size = window_->drawableSize();
    screenWidth_ = static_cast<int>(size.x);
    screenHeight_ = static_cast<int>(size.y);
    screenFullscreen_ = window_->fullscreen();
    Screen::SetResolution(screenWidth_, screenHeight_, screenFullscreen_);
}

}  // namespace busline
