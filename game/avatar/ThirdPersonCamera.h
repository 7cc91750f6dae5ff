#pragma once
#include "avatar/OnFootInput.h"
#include "core/Component.h"
#include "core/Math.h"
#include "core/Ref.h"
#include "core/TypeRegistry.h"

namespace busline {

class Camera;
class Collider;
struct PhysicsHit;
class Joystick;
class TouchPad;

// The on-foot camera: swings behind the avatar once it has moved, keeping its
// height angle over it and its aim on it, pulls in when something stands
// between them and glides back out when clear. The
// touch pad (a mouse drag) turns it in free look, which needs a pointer lock
// unless requireLock is off; the gamepad's right stick turns it any time.
// With a startDistance it frames the avatar from behind when it starts, when
// it is shown again and when the avatar is put somewhere else (a level start).
class ThirdPersonCamera : public Component {
public:
    static constexpr float movementThreshold = 0.1f;
    static constexpr float rotationThreshold = 0.1f;
    static constexpr float groundedDistance = 0.5f;
    // The avatar moving this far within one frame was put somewhere (metres).
    static constexpr float kTeleportDistance = 4.0f;
    // The right stick turns faster than the pad: it gives a rate, not a distance.
    static constexpr float kStickLookScale = 2.0f;
    // While neither the avatar nor the camera moves, the last sweep's answer
    // stands; it is asked again this often (steps) for obstacles that moved in.
    static constexpr int kRecastSteps = 4;
    static constexpr float kStillDistance = 1e-3f;  // metres

    Ref<Collider> target;
    Ref<busline::Camera> camera;
    int obstacleLayers = -1;  // bit masks; -1 is every layer
    int groundLayers = -1;
    float groundedCheckOffset = 0.7f;
    float rotationUpdateSpeed = 60.0f;  // degrees per second at full pad deflection
    float lookUpSpeed = 20.0f;          // degrees per second
    float distanceUpdateSpeed = 10.0f;
    float followUpdateSpeed = 10.0f;
    float maxForwardAngle = 80.0f;
    float minDistance = 0.1f;
    float maxDistance = 10.0f;
    float zoomSpeed = 1.0f;
    // Behind and above the avatar at a (re)start; 0 keeps the camera where the scene put it.
    float startDistance = 0.0f;
    float startHeight = 2.0f;
    bool showGizmos = true;
    bool requireLock = true;
    bool controlLock = false;
    Ref<Joystick> JoyStick;
    Ref<busline::TouchPad> TouchPad;
    float VerticalMovement = 0.0f;
    float HorizontalMovement = 0.0f;
    float VerticalTouchPadMovement = 0.0f;
    float HorizontalTouchPadMovement = 0.0f;

    // Radius of the sphere kept clear between the avatar and the camera.
    float ViewRadius() const;
    // The camera's forward with its heading replaced by the avatar's.
    Vec3 SnappedCameraForward() const;
    float currentTargetDistance() const { return targetDistance; }
    float currentOptimalDistance() const { return optimalDistance; }

    // Puts the camera startDistance behind the avatar and startHeight up, looking at it.
    void FrameBehind();

    void Start() override;
    void OnEnable() override;
    void Update() override;
    void FixedUpdate() override;
    void LateUpdate() override;

    static void Describe(TypeBuilder<ThirdPersonCamera>& t);

private:
    Transform& Eye() const;
    Transform& Body() const;
    bool FreeLookActive() const;
    void FollowUpdate(float dt);
    void FreeUpdate(float dt);
    void DistanceUpdate(float dt);
    Vec3 TargetHalfExtents() const;
    bool IsOwnShape(const PhysicsHit& hit) const;
    bool SweepStillHolds(const Vec3& from, const Vec3& eye) const;
    void KeepClear(const Vec3& from, const Vec3& eye);

    bool StickLooking() const;
    // Takes the camera's height angle over the avatar, as it stands, as the one to keep.
    void KeepElevation();

    Vec3 lastStationaryPosition{0.0f};
    Vec3 lastTargetPosition_{0.0f};
    bool started_ = false;
    float optimalDistance = 0.0f;
    float targetDistance = 0.0f;
    float elevation_ = 0.0f;  // radians above the avatar's horizon
    bool grounded = false;
    // Where the last sweep ran from and to.
    Vec3 sweptFrom_{0.0f};
    Vec3 sweptEye_{0.0f};
    float sweptOptimalDistance_ = -1.0f;
    int stepsSinceSweep_ = kRecastSteps;
};

}  // namespace busline
