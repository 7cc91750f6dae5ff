/*
 * Walks, turns and jumps a rigid body from the on-foot input. Update reads the axes every frame
 * and turns the body; FixedUpdate applies the stored axes as velocity changes, and only while
 * ProbeGround finds ground. A step either jumps or moves, and ground drag follows in both cases.
 * Start has to resolve the body and freeze its rotation before the rest can work.
 */
#include "avatar/ThirdPersonController.h"

#include <cmath>

#include "bodies/Physics.h"
#include "bodies/Rigidbody.h"
#include "core/Engine.h"
#include "core/GameObject.h"
#include "core/Transform.h"
#include "core/World.h"
#include "hud/InputAxes.h"
#include "hud/Joystick.h"
#include "hud/TouchPad.h"

namespace busline {

void ThirdPersonController::Describe(TypeBuilder<ThirdPersonController>& t) {
    t.Field("target", &ThirdPersonController::target)
        .Field("speed", &ThirdPersonController::speed)
        .Field("walkSpeedDownscale", &ThirdPersonController::walkSpeedDownscale)
        .Field("turnSpeed", &ThirdPersonController::turnSpeed)
        .Field("mouseTurnSpeed", &ThirdPersonController::mouseTurnSpeed)
        .Field("jumpSpeed", &ThirdPersonController::jumpSpeed)
        .Field("groundLayers", &ThirdPersonController::groundLayers)
        .Field("groundedCheckOffset", &ThirdPersonController::groundedCheckOffset)
        .Field("JoyStick", &ThirdPersonController::JoyStick)
        .Field("TouchPad", &ThirdPersonController::TouchPad)
        .Field("showGizmos", &ThirdPersonController::showGizmos)
        .Field("requireLock", &ThirdPersonController::requireLock)
        .Field("controlLock", &ThirdPersonController::controlLock)
        .Field("onJump", &ThirdPersonController::onJump)
        .Field("walking", &ThirdPersonController::walking)
        .Field("isJumping", &ThirdPersonController::isJumping);
}

void ThirdPersonController::Start() {
    OnFootInput::FindControls(world(), JoyStick, TouchPad);
    if (!target) target = gameObject().GetComponent<Rigidbody>();
    if (!target) {
        world().engine().log().Error("No target assigned. Please correct and restart.");
        setEnabled(false);
        return;
    }
    // Only this component turns the avatar.
    target->SetFreezeRotation(true, true, true);
    // Overrides a value loaded with the scene, so the avatar starts at full speed.
    walking = false;
}

float ThirdPersonController::SidestepAxisInput() const {
    Engine& engine = world().engine();
    const float sidestep = InputAxes::Of(engine).GetAxis("Sidestep");
    if (!OnFootInput::ButtonHeld(engine, kSecondaryPointerButton)) return sidestep;
    // The stronger input wins and the two are not summed: a sidestep of 0.5 against a stick at
    // -0.8 gives -0.8.
    return std::abs(sidestep) > std::abs(HorizontalMovement) ? sidestep : HorizontalMovement;
}

void ThirdPersonController::Update() {
    if (!target) return;
    const OnFootAxes axes = OnFootInput::Read(JoyStick.get(), TouchPad.get());
    VerticalMovement = axes.VerticalMovement;
    HorizontalMovement = axes.HorizontalMovement;
    VerticalTouchPadMovement = axes.VerticalTouchPadMovement;
    HorizontalTouchPadMovement = axes.HorizontalTouchPadMovement;

    Engine& engine = world().engine();
    const bool pointerTurn = OnFootInput::ButtonHeld(engine, kSecondaryPointerButton) &&
                             OnFootInput::LookAllowed(requireLock, controlLock);
    // Radians per second: full stick deflection at the default turnSpeed gives 2, about 115
    // degrees per second.
    const float turn = pointerTurn ? VerticalTouchPadMovement * mouseTurnSpeed : HorizontalMovement * turnSpeed;
    Transform& body = target->transform();
    const float radians = turn * engine.clock().deltaTime();
    // Multiplied on the right, so the turn is about the body's own up axis. Normalising keeps
    // rounding from building up in the quaternion over many frames.
    if (radians != 0.0f) body.setRotation(glm::normalize(body.rotation() * glm::angleAxis(radians, kUp)));
}

bool ThirdPersonController::ProbeGround() const {
    const Transform& body = target->transform();
    const Vec3 down = -body.up();
    // With the defaults the ray covers 0.7 to 1.2 from the body's position, along its own down
    // axis.
    const Vec3 origin = body.position() + down * groundedCheckOffset;
    return Physics::Raycast(origin, down, groundedDistance, static_cast<std::uint32_t>(groundLayers)).has_value();
}

void ThirdPersonController::FixedUpdate() {
    if (!target) return;
    Rigidbody& body = *target;
    grounded = ProbeGround();
    if (!grounded) return;  // momentum only in the air
    // A jump asked for through isJumping while in the air waits for the ground, since the early
    // return above leaves the flag set.
    if (isJumping || InputAxes::Of(world().engine()).GetButton("Jump")) {
        Jump(body);
    } else {
        Move(body);
    }
    ApplyGroundDrag(body);
}

void ThirdPersonController::Jump(Rigidbody& body) {
    // Cleared before the bindings run, so one that sets it again asks for another jump on the next
    // grounded step.
    isJumping = false;
    const Vec3 v = body.velocity();
    // A body at rest has no direction to normalise; it then jumps by jumpSpeed alone.
    const Vec3 along = glm::length(v) > 0.0f ? glm::normalize(v) : Vec3{0.0f};
    body.AddForce(jumpSpeed * body.transform().up() + directionalJumpFactor * along, ForceMode::VelocityChange);
    InvokeBindings(onJump, {}, *this, "onJump");
}

void ThirdPersonController::Move(Rigidbody& body) {
    const Transform& t = body.transform();
    const Vec3 movement = VerticalMovement * t.forward() + SidestepAxisInput() * t.right();
    float stepSpeed = speed;
    if (walking) stepSpeed /= walkSpeedDownscale;
    // Both divisions can apply: walking backwards with the defaults gives 1 / 2 / 2 = 0.25.
    if (VerticalMovement < 0.0f) stepSpeed /= walkSpeedDownscale;
    if (glm::length(movement) > inputThreshold) {
        // Normalised, so past the threshold a light deflection pushes as hard as a full one, and a
        // diagonal gains nothing.
        body.AddForce(glm::normalize(movement) * stepSpeed, ForceMode::VelocityChange);
    } else {
        // Stop dead, but keep falling.
        body.setVelocity({0.0f, body.velocity().y, 0.0f});
    }
}

// The body's own drag is fixed when it enters the world, so the ground drag is
// applied here, the way a per-step drag would: v / (1 + drag * dt).
void ThirdPersonController::ApplyGroundDrag(Rigidbody& body) const {
    const float dt = world().engine().clock().fixedDeltaTime();
    // With a step of 0.02 s the divisor is 1.1, so a velocity of 1.1 drops to 1, its vertical part
    // included. Dividing cannot reverse the motion, however long the step.
    body.setVelocity(body.velocity() / (1.0f + groundDrag * dt));
}

}  // namespace busline
