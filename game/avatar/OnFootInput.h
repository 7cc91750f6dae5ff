#pragma once
#include "core/Math.h"
#include "core/Ref.h"

namespace busline {

class Engine;
class Joystick;
class TouchPad;
class World;

// The four axes the on-foot controls read each frame. The pad's axes are
// stored crossed: its horizontal axis turns, so it lands in the "vertical"
// slot that both the avatar and its camera read for turning.
struct OnFootAxes {
    float VerticalMovement = 0.0f;
    float HorizontalMovement = 0.0f;
    float VerticalTouchPadMovement = 0.0f;
    float HorizontalTouchPadMovement = 0.0f;
};

// Pointer buttons as the platform names them in the input axes.
inline constexpr const char* kPrimaryPointerButton = "Mouse0";
inline constexpr const char* kSecondaryPointerButton = "Mouse1";

namespace OnFootInput {
// Fill empty references from the scene objects "MoveJoystick" and "Touchpad".
void FindControls(World& world, Ref<Joystick>& joystick, Ref<TouchPad>& touchPad);
OnFootAxes Read(const Joystick* joystick, const TouchPad* touchPad);
bool ButtonHeld(Engine& engine, const char* button);
// The gamepad's right stick ("Look X", "Look Y"), y up; zero at rest.
Vec2 LookStick(Engine& engine);
// Pointer look is allowed: no lock needed, a forced lock, or a real one
// (touch screens never lock the pointer).
inline bool LookAllowed(bool requireLock, bool controlLock) { return !requireLock || controlLock; }
}  // namespace OnFootInput

}  // namespace busline
