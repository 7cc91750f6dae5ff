#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "core/Math.h"
#include "platform/WindowOptions.h"

namespace busline {

class Engine;

// An SDL window with an OpenGL context (3.3 core, or ES 3.0 when asked) made
// current on the calling thread. With no display, set SDL_VIDEODRIVER to
// "offscreen" before opening: the context then comes through EGL.
class Window {
public:
    Window();
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // False with lastError() set when SDL, the window or the context fails.
    bool Open(const WindowOptions& options);
    void Close();
    bool isOpen() const;
    const std::string& lastError() const { return error_; }

    // Drains SDL's queue: keys, buttons, sticks, mouse and touches wait in the
    // engine's input queue for its next tick; window changes come back.
    WindowEvents PollEvents(Engine& engine);
    void Swap();
    // Puts a key press or release, by SDL's key name ("Up", "Return"), into
    // SDL's queue as if typed: the next PollEvents delivers it like any other.
    // False for a name SDL does not know.
    bool PushKey(std::string_view key, bool down);
    // Plugs in a gamepad that exists only in SDL (a virtual joystick with the
    // standard controller layout): SDL reports it and its buttons like a real
    // one. False, with lastError() set, where SDL cannot.
    bool AttachVirtualGamepad();
    // Holds or lets go of one of its buttons or triggers by SDL's controller
    // name ("a", "dpup", "lefttrigger"); the next PollEvents delivers it.
    // False for an unknown name or without AttachVirtualGamepad.
    bool PressVirtualGamepad(std::string_view control, bool down);
    // Off, keys, buttons, sticks, mouse and touches are dropped (a replay
    // plays the recorded input instead); window events still arrive.
    void SetDeviceInput(bool on);

    // 0 off, 1 every refresh, 2 every second (falls back to 1 where unsupported).
    void SetVSync(int count);
    void SetFullscreen(bool on);
    bool fullscreen() const;
    void SetSize(int width, int height);
    // In window coordinates (what pointer events use).
    Vec2 size() const;
    // In pixels (what GL draws to).
    Vec2 drawableSize() const;
    bool isEs() const;
    // "renderer | version" of the context.
    std::string glDescription() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::string error_;
};

}  // namespace busline
