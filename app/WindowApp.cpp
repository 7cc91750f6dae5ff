/*
 * Joins the window, the input router and the player's bindings to the engine. Frame polls the
 * window into the engine's queue, the next tick hands those events to the router through the
 * handler set in Open, and a later Frame carries out the window actions the router gathered. Open
 * must come before Frame.
 */
#include "WindowApp.h"

#include "core/Engine.h"
#include "hud/InputAxes.h"
#include "platform/InputRouter.h"
#include "platform/PlayerBindings.h"
#include "platform/Window.h"

namespace busline {

WindowApp::WindowApp() = default;

WindowApp::~WindowApp() {
    // The handler holds this object's address, so it is taken off while the engine still exists.
    if (engine_) engine_->input().SetHandler(nullptr);
}

bool WindowApp::Open(Engine& engine, const WindowAppOptions& options) {
    options_ = options;
    input_ = std::make_unique<InputRouter>(PlayerBindings::Of(engine, options.bindings).bindings());
    // What the window queues reaches the game inside the engine's tick.
    engine_ = &engine;
    engine.input().SetHandler([this, &engine](const InputEvent& e) { input_->Handle(engine, e); });
    ShowKeyCaps(engine);
    return view_.Open(engine, {options.window, options.fontPath});
}

void WindowApp::ShowKeyCaps(Engine& engine) {
    const PlayerBindings& player = PlayerBindings::Of(engine);
    // Remembers which bindings are on show, so Frame can tell when they change.
    appliedBindings_ = player.revision();
    // The on-screen key caps show the player's own bindings.
    for (const KeyBinding& b : player.bindings().bindings) {
        InputAxes::Of(engine).SetKeys(b.action, b.keys);
        InputAxes::Of(engine).SetPadButtons(b.action, b.gamepad);
    }
}

void WindowApp::Frame(Engine& engine) {
    // Without an open window there is nothing to poll, and input_ may not exist yet.
    if (!view_.isOpen()) return;
    const WindowEvents events = view_.window().PollEvents(engine);
    if (events.quit) quit_ = true;
    if (events.focusLost) focused_ = false;
    // Tested after the loss, so a poll that reports both ends with the window focused.
    if (events.focusGained) focused_ = true;
    RunWindowActions(engine);
    // Changed bindings go to the router and the key caps together, before the draw, so the caps
    // match the keys that work.
    if (const PlayerBindings& player = PlayerBindings::Of(engine); player.revision() != appliedBindings_) {
        input_->SetBindings(engine, player.bindings());
        ShowKeyCaps(engine);
    }
    view_.Present(engine, events.resized);
}

void WindowApp::RunWindowActions(Engine& engine) {
    for (const std::string& action : input_->TakePressedActions()) {
        if (action == "Fullscreen") {
            view_.window().SetFullscreen(!view_.window().fullscreen());
        } else if (action == "Screenshot") {
            // The frame number makes the name: frame 1200 saves busline-1200.png.
            const auto name = "busline-" + std::to_string(engine.clock().frameCount()) + ".png";
            SaveScreenshot(engine, options_.screenshotDir / name);
        }
    }
}

}  // namespace busline
