/*
 * Gathers the on-foot input in one place, so that the avatar and its camera work from the same
 * values. Both call FindControls at their start to resolve the on-screen controls, then call Read
 * each frame to turn them into plain axes.
 */
#include "avatar/OnFootInput.h"

#include "core/Engine.h"
#include "core/GameObject.h"
#include "core/World.h"
#include "hud/InputAxes.h"
#include "hud/Joystick.h"
#include "hud/TouchPad.h"

namespace busline::OnFootInput {

void FindControls(World& world, Ref<Joystick>& joystick, Ref<TouchPad>& touchPad) {
    if (!joystick) {
        if (GameObject* o = world.Find("MoveJoystick")) joystick = o->GetComponent<Joystick>();
    }
    if (!touchPad) {
        if (GameObject* o = world.Find("Touchpad")) touchPad = o->GetComponent<TouchPad>();
    }
}

// A missing control is not an error: its axes stay at the zero that OnFootAxes starts with.
OnFootAxes Read(const Joystick* joystick, const TouchPad* touchPad) {
    OnFootAxes axes;
    if (joystick) {
        axes.VerticalMovement = joystick->Vertical();
        axes.HorizontalMovement = joystick->Horizontal();
    }
    if (touchPad) {
        axes.VerticalTouchPadMovement = touchPad->Horizontal();
        axes.HorizontalTouchPadMovement = touchPad->Vertical();
    }
    return axes;
}

bool ButtonHeld(Engine& engine, const char* button) { return InputAxes::Of(engine).GetButton(button); }

Vec2 LookStick(Engine& engine) {
    const InputAxes& axes = InputAxes::Of(engine);
    return {axes.GetAxis("Look X"), axes.GetAxis("Look Y")};
}

}  // namespace busline::OnFootInput
