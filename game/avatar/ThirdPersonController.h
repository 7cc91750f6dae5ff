#pragma once
#include <vector>

#include "avatar/OnFootInput.h"
#include "core/Component.h"
#include "core/Math.h"
#include "core/Ref.h"
#include "core/TypeRegistry.h"
#include "ui/UiBinding.h"

namespace busline {

class Rigidbody;
class Joystick;
class TouchPad;

// The driver on foot: a rigid body pushed by velocity changes while the stick
// is deflected, turned about its up axis by the stick's sideways deflection,
// held by ground drag when standing and free-falling otherwise.
class ThirdPersonController : public Component {
public:
    static constexpr float inputThreshold = 0.01f;
    static constexpr float groundDrag = 5.0f;
    static constexpr float directionalJumpFactor = 0.7f;
    static constexpr float groundedDistance = 0.5f;

    Ref<Rigidbody> target;
    float speed = 1.0f;
    float walkSpeedDownscale = 2.0f;
    float turnSpeed = 2.0f;
    float mouseTurnSpeed = 0.3f;
    float jumpSpeed = 1.0f;
    int groundLayers = -1;  // bit mask; -1 is every layer
    float groundedCheckOffset = 0.7f;
    Ref<Joystick> JoyStick;
    Ref<busline::TouchPad> TouchPad;
    bool showGizmos = true;
    bool requireLock = true;
    bool controlLock = false;
    std::vector<UiBinding> onJump;
    float VerticalMovement = 0.0f;
    float HorizontalMovement = 0.0f;
    float VerticalTouchPadMovement = 0.0f;
    float HorizontalTouchPadMovement = 0.0f;
    bool walking = false;
    bool isJumping = false;

    bool Grounded() const { return grounded; }
    float SidestepAxisInput() const;

    void Start() override;
    void Update() override;
    void FixedUpdate() override;

    static void Describe(TypeBuilder<ThirdPersonController>& t);

private:
    bool ProbeGround() const;
    void Jump(Rigidbody& body);
    void Move(Rigidbody& body);
    void ApplyGroundDrag(Rigidbody& body) const;

    bool grounded = false;
};

}  // namespace busline
