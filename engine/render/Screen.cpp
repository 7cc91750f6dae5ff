/*
 * Keeps one window size and full-screen flag per engine, created on first use, so the static
 * getters and SetResolution all reach the same object through the current engine.
 */
#include "render/Screen.h"

#include <algorithm>
#include <memory>

#include "core/Engine.h"

namespace busline {

int Screen::width() { return Of(Engine::Current()).width_; }

int Screen::height() { return Of(Engine::Current()).height_; }

bool Screen::fullScreen() { return Of(Engine::Current()).fullScreen_; }

void Screen::SetResolution(int width, int height, bool fullScreen) {
    Engine& engine = Engine::Current();
    // A zero or negative side is logged and leaves the previous size and mode untouched.
    if (width <= 0 || height <= 0) {
        engine.log().Error("Screen::SetResolution: " + std::to_string(width) + "x" + std::to_string(height) + " is not a window size");
        return;
    }
    Screen& s = Of(engine);
    s.width_ = width;
    s.height_ = height;
    s.fullScreen_ = fullScreen;
}

Screen& Screen::Of(Engine& engine) {
    if (Screen* s = engine.system<Screen>()) return *s;
    return engine.AddSystem(std::make_unique<Screen>());
}

}  // namespace busline
