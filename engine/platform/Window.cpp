/*
 * Wraps one SDL window, its GL context and the input devices, and turns SDL events into the
 * engine's input events. Open builds the state in an Impl and keeps it only when the required
 * steps have succeeded, so a null impl_ means closed. PollEvents drains SDL's queue through
 * Impl::Handle, which pushes input to the engine's queue and reports window changes in the
 * returned WindowEvents. PushKey and the virtual gamepad go in through SDL, so their input passes
 * the same focus and device-input checks as real devices.
 */
#include "platform/Window.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <vector>

#include "core/Engine.h"

namespace busline {
namespace {
constexpr Uint32 kSubsystems = SDL_INIT_VIDEO | SDL_INIT_EVENTS;
// Raw trigger value, out of 32767, above which a trigger also counts as a pressed button: 16000 is
// still up, 16001 is down.
constexpr Sint16 kTriggerPressed = 16000;

struct ControllerCloser {
    void operator()(SDL_GameController* c) const { SDL_GameControllerClose(c); }
};
using ControllerHandle = std::unique_ptr<SDL_GameController, ControllerCloser>;

struct SensorCloser {
    void operator()(SDL_Sensor* s) const { SDL_SensorClose(s); }
};
using SensorHandle = std::unique_ptr<SDL_Sensor, SensorCloser>;

// The first accelerometer SDL reports (phones and tablets), if any.
SensorHandle OpenAccelerometer() {
    // A sensor that fails to open is passed over and the search goes on, so null means that no
    // accelerometer could be opened.
    for (int i = 0; i < SDL_NumSensors(); ++i) {
        if (SDL_SensorGetDeviceType(i) != SDL_SENSOR_ACCEL) continue;
        if (SDL_Sensor* s = SDL_SensorOpen(i)) return SensorHandle(s);
    }
    return nullptr;
}

// With no display at all SDL would try Wayland first and warn; the offscreen
// driver still gives a real GL context through EGL.
void PreferOffscreenWithoutDisplay() {
    // Any one of these variables, even set to an empty value, leaves the choice of driver to SDL.
    // The hint has to be in place before the video subsystem starts, because that is when the
    // driver is picked.
    if (std::getenv("SDL_VIDEODRIVER") || std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY")) return;
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
}

// SDL uses these attributes when it creates the window and the context, so this has to run before
// SDL_CreateWindow; a later call would not change an existing window.
void RequestContext(GlApi api) {
    if (api == GlApi::Es30) {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    } else {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    }
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
}

InputEvent Named(InputEvent::Kind kind, std::string name, bool down) {
    InputEvent e;
    e.kind = kind;
    e.name = std::move(name);
    e.down = down;
    return e;
}

InputEvent Valued(InputEvent::Kind kind, Vec3 value) {
    InputEvent e;
    e.kind = kind;
    e.value = value;
    return e;
}

// Callers give position and screenSize in the same unit, drawable pixels, so that one can be
// scaled by the other. The pointerId is -1 for the mouse and 0 or higher for fingers.
InputEvent PointerInput(PointerPhase phase, Vec2 position, int pointerId, Vec2 screenSize) {
    InputEvent e = Valued(InputEvent::Kind::Pointer, {position, 0.0f});
    e.phase = phase;
    e.id = pointerId;
    e.screenSize = screenSize;
    return e;
}

InputEvent MouseButtonEvent(int button, bool down) {
    InputEvent e;
    e.kind = InputEvent::Kind::MouseButton;
    e.id = button;
    e.down = down;
    return e;
}

void LoadUserGamepadMappings() {
    if (const char* file = std::getenv("SDL_GAMECONTROLLERCONFIG_FILE")) SDL_GameControllerAddMappingsFromFile(file);
}
}  // namespace

struct Window::Impl {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    // This flag and sensors record which optional subsystems started, so the destructor quits just
    // those.
    bool gamepads = false;
    bool sensors = false;
    bool es = false;
    // While away, device events are dropped: the game's input is paused.
    bool focused = true;
    bool deviceInput = true;
    SensorHandle accelerometer;
    // Keyed by instance id, which stays with a pad while it is connected; device indices shift as
    // pads come and go.
    std::map<SDL_JoystickID, ControllerHandle> controllers;
    std::map<SDL_FingerID, int> fingers;
    // Last pressed state by trigger name, which lets HandleAxis send a button event on a change
    // alone. A name not seen before reads as false, that is, released.
    std::map<std::string, bool> triggers;
    SDL_Joystick* virtualPad = nullptr;

    // The order matters: controllers, the virtual pad and the sensor are closed while their
    // subsystems still run, and the context goes before its window. It also cleans up after an
    // Open that failed halfway, hence the checks for null.
    ~Impl() {
        controllers.clear();
        DetachVirtualPad();
        accelerometer.reset();
        if (sensors) SDL_QuitSubSystem(SDL_INIT_SENSOR);
        if (context) SDL_GL_DeleteContext(context);
        if (window) SDL_DestroyWindow(window);
        if (gamepads) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
        SDL_QuitSubSystem(kSubsystems);
    }

    // Converts SDL's window coordinates, with y down from the top, to drawable pixels with y up
    // from the bottom. With an 800x600 window on a 1600x1200 drawable the scale is 2, so (100, 50)
    // becomes (200, 1200 - 100) = (200, 1100). A window without a size falls back to a scale of 1
    // rather than dividing by zero.
    Vec2 ToScreen(Vec2 windowPoint) const {
        int w = 0, h = 0, pw = 0, ph = 0;
        SDL_GetWindowSize(window, &w, &h);
        SDL_GL_GetDrawableSize(window, &pw, &ph);
        const Vec2 scale = w > 0 && h > 0 ? Vec2(float(pw) / float(w), float(ph) / float(h)) : Vec2(1.0f);
        return {windowPoint.x * scale.x, float(ph) - windowPoint.y * scale.y};
    }
    Vec2 Drawable() const {
        int pw = 0, ph = 0;
        SDL_GL_GetDrawableSize(window, &pw, &ph);
        return {float(pw), float(ph)};
    }
    // Maps SDL's arbitrary finger ids to small indices that stay fixed while the finger is down. A
    // new finger takes the lowest free index: with 0 and 1 in use and 0 lifted, the next touch
    // gets 0 again while the other finger keeps 1. On release the index is still returned for the
    // Up event and is freed for the next touch.
    int FingerIndex(SDL_FingerID id, bool release) {
        auto it = fingers.find(id);
        int index = 0;
        if (it != fingers.end()) {
            index = it->second;
        } else {
            while (std::any_of(fingers.begin(), fingers.end(), [&](const auto& f) { return f.second == index; })) ++index;
            fingers[id] = index;
        }
        if (release) fingers.erase(id);
        return index;
    }
    void DetachVirtualPad() {
        if (!virtualPad) return;
        // The instance id must be read before the close, since the pointer is not valid
        // afterwards. Detaching needs a device index instead, which may have changed since the
        // attach, so the loop looks it up by this id.
        const SDL_JoystickID id = SDL_JoystickInstanceID(virtualPad);
        SDL_JoystickClose(virtualPad);
        virtualPad = nullptr;
        for (int i = 0; i < SDL_NumJoysticks(); ++i)
            if (SDL_JoystickGetDeviceInstanceID(i) == id) SDL_JoystickDetachVirtual(i);
    }
    void Handle(const SDL_Event& e, InputQueue& input, WindowEvents& out);
    void HandleWindow(const SDL_WindowEvent& e, InputQueue& input, WindowEvents& out);
    void HandleAxis(const SDL_ControllerAxisEvent& e, InputQueue& input);
};

Window::Window() = default;
Window::~Window() = default;

// Any earlier window is closed first, so a failed call leaves none open. Video, window and context
// are required; gamepads and sensors are optional, and their failure does not fail the call. An
// early return destroys the local impl, which releases whatever was already created.
bool Window::Open(const WindowOptions& options) {
    Close();
    PreferOffscreenWithoutDisplay();
    if (SDL_InitSubSystem(kSubsystems) != 0) {
        error_ = std::string("SDL video: ") + SDL_GetError();
        return false;
    }
    auto impl = std::make_unique<Impl>();
    impl->gamepads = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    if (impl->gamepads) LoadUserGamepadMappings();
    impl->sensors = SDL_InitSubSystem(SDL_INIT_SENSOR) == 0;
    if (impl->sensors) impl->accelerometer = OpenAccelerometer();

    RequestContext(options.api);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    impl->window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width, options.height, flags);
    if (!impl->window) {
        // The text is copied before the return destroys impl, because the clean-up calls SDL as
        // well and could replace its last error.
        error_ = std::string("SDL window: ") + SDL_GetError();
        return false;
    }
    impl->context = SDL_GL_CreateContext(impl->window);
    if (!impl->context) {
        error_ = std::string(options.api == GlApi::Es30 ? "GL ES 3.0" : "GL 3.3 core") + " context: " + SDL_GetError();
        return false;
    }
    SDL_GL_MakeCurrent(impl->window, impl->context);
    // Epoxy asks the current context, so this has to come after the context is made current.
    impl->es = !epoxy_is_desktop_gl();
    impl_ = std::move(impl);
    error_.clear();
    return true;
}

void Window::Close() { impl_.reset(); }

bool Window::isOpen() const { return impl_ != nullptr; }

WindowEvents Window::PollEvents(Engine& engine) {
    WindowEvents out;
    if (!impl_) return out;
    SDL_Event e;
    while (SDL_PollEvent(&e)) impl_->Handle(e, engine.input(), out);
    return out;
}

// Lists the event types that Handle may drop. Quit, window and controller added or removed events
// are not among them, so focus can return and the set of pads stays right while input is off.
static bool IsDeviceInput(Uint32 type) {
    switch (type) {
        case SDL_KEYDOWN: case SDL_KEYUP: case SDL_CONTROLLERBUTTONDOWN: case SDL_CONTROLLERBUTTONUP:
        case SDL_CONTROLLERAXISMOTION: case SDL_MOUSEBUTTONDOWN: case SDL_MOUSEBUTTONUP: case SDL_MOUSEMOTION: case SDL_MOUSEWHEEL:
        case SDL_FINGERDOWN: case SDL_FINGERUP: case SDL_FINGERMOTION: case SDL_SENSORUPDATE: return true;
        default: return false;
    }
}

void Window::Impl::Handle(const SDL_Event& e, InputQueue& input, WindowEvents& out) {
    using Kind = InputEvent::Kind;
    if ((!focused || !deviceInput) && IsDeviceInput(e.type)) return;
    switch (e.type) {
        case SDL_QUIT: out.quit = true; break;
        case SDL_WINDOWEVENT: HandleWindow(e.window, input, out); break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            // Auto-repeat is left out, so a held key gives one press and one release.
            if (!e.key.repeat) input.Push(Named(Kind::Key, SDL_GetKeyName(e.key.keysym.sym), e.type == SDL_KEYDOWN));
            break;
        case SDL_CONTROLLERDEVICEADDED:
            // Here which is a device index, while in the removed event it is an instance id. The
            // pad is therefore stored under its instance id, so that the erase below finds it.
            if (SDL_GameController* c = SDL_GameControllerOpen(e.cdevice.which)) {
                controllers[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c))] = ControllerHandle(c);
            }
            break;
        case SDL_CONTROLLERDEVICEREMOVED: controllers.erase(e.cdevice.which); break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            if (const char* name = SDL_GameControllerGetStringForButton(static_cast<SDL_GameControllerButton>(e.cbutton.button))) {
                input.Push(Named(Kind::GamepadButton, name, e.type == SDL_CONTROLLERBUTTONDOWN));
            }
            break;
        case SDL_CONTROLLERAXISMOTION: HandleAxis(e.caxis, input); break;
        case SDL_SENSORUPDATE:
            // Readings from a sensor other than the one opened here are ignored.
            if (accelerometer && e.sensor.which == SDL_SensorGetInstanceID(accelerometer.get()))
                input.Push(Valued(Kind::Accelerometer, {e.sensor.data[0], e.sensor.data[1], e.sensor.data[2]}));
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // SDL also makes mouse events out of touches, marked with SDL_TOUCH_MOUSEID. They are
            // skipped here and in the wheel and motion cases, because the finger events already
            // report the touch and it would count twice.
            if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT) {
                input.Push(PointerInput(e.type == SDL_MOUSEBUTTONDOWN ? PointerPhase::Down : PointerPhase::Up,
                                        ToScreen({float(e.button.x), float(e.button.y)}), -1, Drawable()));
            } else if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_RIGHT) {
                // The right button goes out as a separate MouseButton event with id 1, not as a
                // pointer, so it does not start a press at the pointer.
                input.Push(MouseButtonEvent(1, e.type == SDL_MOUSEBUTTONDOWN));
            }
            break;
        case SDL_MOUSEWHEEL:
            if (e.wheel.which != SDL_TOUCH_MOUSEID) input.Push(Valued(Kind::MouseWheel, {e.wheel.preciseY, 0.0f, 0.0f}));
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which != SDL_TOUCH_MOUSEID) {
                input.Push(PointerInput(PointerPhase::Move, ToScreen({float(e.motion.x), float(e.motion.y)}), -1, Drawable()));
            }
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION: {
            const Vec2 size = Drawable();
            // Finger coordinates are fractions of the window from its top-left corner, so they
            // scale straight to pixels and y is flipped. On a 1600x1200 drawable (0.25, 0.25)
            // becomes (400, 900).
            const Vec2 position{e.tfinger.x * size.x, (1.0f - e.tfinger.y) * size.y};
            const PointerPhase phase = e.type == SDL_FINGERDOWN ? PointerPhase::Down : e.type == SDL_FINGERUP ? PointerPhase::Up : PointerPhase::Move;
            input.Push(PointerInput(phase, position, FingerIndex(e.tfinger.fingerId, phase == PointerPhase::Up), size));
            break;
        }
        default: break;
    }
}

void Window::Impl::HandleWindow(const SDL_WindowEvent& e, InputQueue& input, WindowEvents& out) {
    switch (e.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST:
            out.focusLost = true;
            focused = false;
            // Pushed straight to the queue because releases that happen while the window is away
            // are dropped by Handle; this event is how the game learns that its input was cut off.
            input.Push(Named(InputEvent::Kind::FocusLost, {}, false));
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            out.focusGained = true;
            focused = true;
            break;
        case SDL_WINDOWEVENT_SIZE_CHANGED: out.resized = true; break;
        case SDL_WINDOWEVENT_CLOSE: out.quit = true; break;
        default: break;
    }
}

// A trigger gives two kinds of input: its position as a GamepadTrigger on each event, and a button
// press or release when it crosses kTriggerPressed. Moving through 8000, 20000 and 30000 sends
// three positions but a single press, at 20000. Stick events need the pad to be in controllers and
// are dropped otherwise.
void Window::Impl::HandleAxis(const SDL_ControllerAxisEvent& e, InputQueue& input) {
    using Kind = InputEvent::Kind;
    const auto axis = static_cast<SDL_GameControllerAxis>(e.axis);
    if (axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT || axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT) {
        const std::string name = SDL_GameControllerGetStringForAxis(axis);
        InputEvent pedal = Valued(Kind::GamepadTrigger, {float(e.value) / 32767.0f, 0.0f, 0.0f});
        pedal.right = axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT;
        input.Push(std::move(pedal));
        const bool down = e.value > kTriggerPressed;
        if (triggers[name] != down) input.Push(Named(Kind::GamepadButton, name, down));
        triggers[name] = down;
        return;
    }
    auto it = controllers.find(e.which);
    if (it == controllers.end()) return;
    // An axis event carries one axis, but the game gets a stick as a pair, so both are read from
    // the pad's present state. Dividing by 32767 makes a full push to the right exactly 1.
    auto read = [&](SDL_GameControllerAxis a) { return float(SDL_GameControllerGetAxis(it->second.get(), a)) / 32767.0f; };
    // SDL's stick y grows downwards; the game's axes grow upwards.
    if (axis == SDL_CONTROLLER_AXIS_LEFTX || axis == SDL_CONTROLLER_AXIS_LEFTY) {
        input.Push(Valued(Kind::GamepadStick, {read(SDL_CONTROLLER_AXIS_LEFTX), -read(SDL_CONTROLLER_AXIS_LEFTY), 0.0f}));
    } else if (axis == SDL_CONTROLLER_AXIS_RIGHTX || axis == SDL_CONTROLLER_AXIS_RIGHTY) {
        input.Push(Valued(Kind::GamepadLookStick, {read(SDL_CONTROLLER_AXIS_RIGHTX), -read(SDL_CONTROLLER_AXIS_RIGHTY), 0.0f}));
    }
}

// The event starts zeroed, so its repeat field is 0 and Handle does not discard it as an
// auto-repeat. True means that SDL queued it; Handle still drops it if the window is without focus
// or device input is off when it is polled.
bool Window::PushKey(std::string_view key, bool down) {
    if (!impl_) return false;
    const SDL_Keycode code = SDL_GetKeyFromName(std::string(key).c_str());
    if (code == SDLK_UNKNOWN) return false;
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.windowID = SDL_GetWindowID(impl_->window);
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = code;
    e.key.keysym.scancode = SDL_GetScancodeFromKey(code);
    return SDL_PushEvent(&e) == 1;
}

// Calling it again with the pad already attached succeeds without adding another. No controller is
// opened here: SDL announces the new device, and the added event in Handle opens it as for a real
// pad.
bool Window::AttachVirtualGamepad() {
    if (!impl_ || !impl_->gamepads) {
        error_ = "no gamepad support";
        return false;
    }
    if (impl_->virtualPad) return true;
    // SDL drops pad input while no window has its keyboard focus, which a
    // window on the offscreen driver never gets; the game's own focus rule stays.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "busline virtual gamepad";
    const int index = SDL_JoystickAttachVirtualEx(&desc);
    // The index is tested first, so the open is not tried after a failed attach. If the attach
    // worked but the open did not, the device is detached again so that it does not linger without
    // an owner.
    if (index < 0 || !(impl_->virtualPad = SDL_JoystickOpen(index))) {
        error_ = std::string("virtual gamepad: ") + SDL_GetError();
        if (index >= 0) SDL_JoystickDetachVirtual(index);
        return false;
    }
    // A trigger's axis spans the whole range: at rest it reads its minimum.
    SDL_JoystickSetVirtualAxis(impl_->virtualPad, SDL_CONTROLLER_AXIS_TRIGGERLEFT, SDL_JOYSTICK_AXIS_MIN);
    SDL_JoystickSetVirtualAxis(impl_->virtualPad, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, SDL_JOYSTICK_AXIS_MIN);
    return true;
}

// Triggers are axes in SDL, so they are looked up first and move between the two ends of their
// range. Stick axes such as "leftx" are not handled: they fall through to the button lookup, which
// does not know them, and give false.
bool Window::PressVirtualGamepad(std::string_view control, bool down) {
    if (!impl_ || !impl_->virtualPad) return false;
    const std::string name(control);
    const SDL_GameControllerAxis axis = SDL_GameControllerGetAxisFromString(name.c_str());
    if (axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT || axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT)
        return SDL_JoystickSetVirtualAxis(impl_->virtualPad, axis, down ? SDL_JOYSTICK_AXIS_MAX : SDL_JOYSTICK_AXIS_MIN) == 0;
    const SDL_GameControllerButton button = SDL_GameControllerGetButtonFromString(name.c_str());
    if (button == SDL_CONTROLLER_BUTTON_INVALID) return false;
    return SDL_JoystickSetVirtualButton(impl_->virtualPad, button, down ? SDL_PRESSED : SDL_RELEASED) == 0;
}

void Window::SetDeviceInput(bool on) {
    if (impl_) impl_->deviceInput = on;
}

void Window::Swap() {
    if (impl_) SDL_GL_SwapWindow(impl_->window);
}

void Window::SetVSync(int count) {
    if (!impl_) return;
    // Drivers may refuse an interval above 1, in which case syncing to every refresh is the
    // nearest setting. A refusal of 0 or 1 is left as it is.
    if (SDL_GL_SetSwapInterval(count) != 0 && count > 1) SDL_GL_SetSwapInterval(1);
}

void Window::SetFullscreen(bool on) {
    if (impl_) SDL_SetWindowFullscreen(impl_->window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

// SDL_WINDOW_FULLSCREEN_DESKTOP includes the SDL_WINDOW_FULLSCREEN bit, so this test also covers
// the mode that SetFullscreen uses.
bool Window::fullscreen() const { return impl_ && (SDL_GetWindowFlags(impl_->window) & SDL_WINDOW_FULLSCREEN) != 0; }

void Window::SetSize(int width, int height) {
    // Sizes of zero or less are ignored and the window keeps its size.
    if (impl_ && width > 0 && height > 0) SDL_SetWindowSize(impl_->window, width, height);
}

Vec2 Window::size() const {
    if (!impl_) return {0.0f, 0.0f};
    int w = 0, h = 0;
    SDL_GetWindowSize(impl_->window, &w, &h);
    return {float(w), float(h)};
}

Vec2 Window::drawableSize() const { return impl_ ? impl_->Drawable() : Vec2(0.0f); }

bool Window::isEs() const { return impl_ && impl_->es; }

std::string Window::glDescription() const {
    if (!impl_) return "no context";
    auto str = [](GLenum name) {
        // glGetString returns null when it fails, for example without a current context, and a
        // std::string must not be built from null; "?" stands in.
        const auto* s = reinterpret_cast<const char*>(glGetString(name));
        return std::string(s ? s : "?");
    };
    return str(GL_RENDERER) + " | " + str(GL_VERSION);
}

}  // namespace busline
