#pragma once
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/InputQueue.h"
#include "core/Math.h"
#include "platform/KeyBindings.h"

namespace busline {

class Engine;

// Turns device input, already named (SDL key and controller names), into the
// engine's InputAxes buttons and axes and the UI EventSystem's pointer events.
// The window queues what it sees; the engine's tick hands it here (Handle).
// Actions are buttons named after the action; "Horizontal" is Right - Left
// and "Vertical" Up - Down, the left stick feeding the same axes.
class InputRouter {
public:
    explicit InputRouter(KeyBindings bindings = KeyBindings::Defaults());

    // One queued event, by its kind, to the calls below.
    void Handle(Engine& engine, const InputEvent& event);

    void Key(Engine& engine, std::string_view key, bool down);
    void GamepadButton(Engine& engine, std::string_view button, bool down);
    // -1..1 each, y up; a small dead zone reads as rest. Without an
    // accelerometer the stick's x also stands in for the tilt.
    void GamepadStick(Engine& engine, Vec2 stick);
    // The right stick, -1..1 each, y up: "Look X" and "Look Y".
    void GamepadLookStick(Engine& engine, Vec2 stick);
    // 0 the primary (left) button, 1 the secondary: "Mouse0", "Mouse1".
    void MouseButton(Engine& engine, int button, bool down);
    // Wheel notches, away from the user positive: "Mouse ScrollWheel".
    void MouseWheel(Engine& engine, float notches);
    // 0..1: the right trigger as "Throttle", the left as "BrakeAxis".
    void GamepadTrigger(Engine& engine, bool right, float value);
    // The device's acceleration in m/s² (SDL's sensor axes: x right, y up
    // out of the screen's top, z out of the screen). Turning a landscape
    // device like a wheel sets "Tilt": 30 degrees is full lock.
    void Accelerometer(Engine& engine, Vec3 acceleration);
    // Screen pixels, origin bottom-left; pointerId -1 the mouse, 0.. touches.
    // The mouse also moves "Mouse X" and "Mouse Y" and holds "Mouse0".
    void Pointer(Engine& engine, PointerPhase phase, Vec2 position, int pointerId, Vec2 screenSize);
    // Everything back to rest, so no key stays held while the window is away.
    void FocusLost(Engine& engine);

    // Actions that went down since the last call (for the window's own keys).
    std::vector<std::string> TakePressedActions();

    const KeyBindings& bindings() const { return bindings_; }
    // A changed table (the key-binding screen).
    void SetBindings(Engine& engine, KeyBindings bindings);

    static constexpr float kStickDeadZone = 0.15f;
    // As desktop engines scale them: a tenth per pixel, a tenth per notch.
    static constexpr float kMouseAxisPerPixel = 0.1f;
    static constexpr float kWheelPerNotch = 0.1f;
    static constexpr float kFullTiltDegrees = 30.0f;
    static constexpr float kTiltDeadZoneDegrees = 2.0f;

private:
    void Refresh(Engine& engine, const std::vector<std::string>& actions);
    bool Held(const std::string& action) const;
    void UpdateDigitalAxes(Engine& engine);

    KeyBindings bindings_;
    std::set<std::string> heldKeys_;
    std::set<std::string> heldButtons_;
    std::set<std::string> heldActions_;
    std::vector<std::string> pressed_;
    bool hasAccelerometer_ = false;
    Vec2 lastMousePosition_{0.0f};
    bool hasMousePosition_ = false;
};

}  // namespace busline
