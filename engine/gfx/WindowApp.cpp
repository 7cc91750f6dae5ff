#include "gfx/WindowApp.h"

#include "hud/InputAxes.h"

#include "core/Engine.h"
#include "core/LoadContext.h"
#include "platform/InputRouter.h"
#include "platform/Window.h"
#include "render/Screen.h"

namespace busline {

WindowApp::WindowApp() : window_(std::make_unique<Window>()) {}
WindowApp::~WindowApp() {
    renderer_.reset();  // GL objects go before the context
    window_.reset();
}

bool WindowApp::Fail(Engine& engine, std::string error) {
    error_ = std::move(error);
    engine.log().Error("WindowApp: " + error_);
    return false;
}

bool WindowApp::Open(Engine& engine, const WindowAppOptions& options) {
    options_ = options;
    try {
        input_ = std::make_unique<InputRouter>(KeyBindings::Load(engine.assets(), options.bindings));
    } catch (const LoadError& e) {
        engine.log().Error(std::string("WindowApp: ") + e.what() + "; using the default bindings");
        input_ = std::make_unique<InputRouter>();
    }
    LoadPlayerBindings(engine);
    // The on-screen key caps show the player's own bindings.
    for (const KeyBinding& b : input_->bindings().bindings) {
        InputAxes::Of(engine).SetKeys(b.action, b.keys);
        InputAxes::Of(engine).SetPadButtons(b.action, b.gamepad);
    }
    if (!window_->Open(options.window)) return Fail(engine, window_->lastError());
    renderer_ = std::make_unique<Renderer>();
    std::string error;
    if (!renderer_->Init(Renderer::DialectOfCurrentContext(), options.fontPath, error)) return Fail(engine, error);
    engine.log().Info("WindowApp: " + window_->glDescription());
    SyncScreen(engine, true);
    return true;
}

void WindowApp::LoadPlayerBindings(Engine& engine) {
    // The player's changes live in the data folder, over the shipped file.
    const std::filesystem::path folder = engine.config().dataDir;
    if (folder.empty()) return;
    const std::filesystem::path file = folder / KeyBindings::kPlayerFileName;
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return;
    KeyBindings bindings = input_->bindings();
    std::string error;
    if (!KeyBindings::LoadPlayerFile(file, bindings, error)) {
        engine.log().Error("WindowApp: " + error + "; using the shipped bindings");
        return;
    }
    input_ = std::make_unique<InputRouter>(std::move(bindings));
    engine.log().Info("WindowApp: the player's bindings from " + file.string());
}

Vec2 WindowApp::drawableSize() const { return window_->drawableSize(); }

void WindowApp::Frame(Engine& engine) {
    if (!renderer_) return;
    const WindowEvents events = window_->PollEvents(engine, *input_);
    if (events.quit) quit_ = true;
    if (events.focusLost) focused_ = false;
    if (events.focusGained) focused_ = true;
    RunWindowActions(engine);
    SyncScreen(engine, events.resized);
    if (engine.vSyncCount != appliedVSync_) {
        window_->SetVSync(engine.vSyncCount);
        appliedVSync_ = engine.vSyncCount;
    }
    stats_ = renderer_->Draw(engine, window_->drawableSize());
    window_->Swap();
}

CapturedFrame WindowApp::Capture(Engine& engine) {
    if (!renderer_) return {};
    const Vec2 size = window_->drawableSize();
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

void WindowApp::SyncScreen(Engine& engine, bool windowChanged) {
    // Screen reads the current engine; only the engine that is current is kept in step.
    if (!Engine::HasCurrent() || &Engine::Current() != &engine) return;
    const bool asked = Screen::width() != screenWidth_ || Screen::height() != screenHeight_ || Screen::fullScreen() != screenFullscreen_;
    if (asked && !windowChanged) {
        window_->SetFullscreen(Screen::fullScreen());
        if (!Screen::fullScreen()) window_->SetSize(Screen::width(), Screen::height());
    }
    const Vec2 size = window_->drawableSize();
    screenWidth_ = static_cast<int>(size.x);
    screenHeight_ = static_cast<int>(size.y);
    screenFullscreen_ = window_->fullscreen();
    Screen::SetResolution(screenWidth_, screenHeight_, screenFullscreen_);
}

}  // namespace busline
