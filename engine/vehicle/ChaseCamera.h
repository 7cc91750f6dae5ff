#pragma once
#include "core/Component.h"
#include "core/TypeRegistry.h"

namespace busline {

class CarController;

// Follows a vehicle from behind and above, smoothly, without dipping into the
// ground or through walls between it and the vehicle.
class ChaseCamera : public Component {
public:
    Ref<CarController> target;
    float distance = 14.0f;
    float height = 5.0f;
    float followSharpness = 4.0f;  // per second; higher follows tighter
    float lookHeight = 1.8f;       // aim this far above the vehicle's origin
    float groundClearance = 0.6f;
    // Radius kept clear round the lens: walls, corners and trees stay out of the view.
    float clearance = 0.5f;
    static constexpr int kMaxSweeps = 4;
    // The ground is looked for this far above the lens and groundClearance below it.
    static constexpr float kGroundProbe = 2.0f;
    // Nearer than this to its framing the camera has settled: while the
    // vehicle stands still it is left where it is, with no cast at all.
    static constexpr float kSettled = 1e-3f;

    void SetTarget(CarController* car);
    // Jumps to the framing at once (level starts, stop viewpoints).
    void Snap();

    void LateUpdate() override;
    static void Describe(TypeBuilder<ChaseCamera>& t);

    // Frames whose casts were saved because nothing had moved.
    long heldFrames() const { return heldFrames_; }

private:
    Vec3 DesiredPosition() const;
    Vec3 Unblocked(const Vec3& from, const Vec3& to) const;
    void Place(const Vec3& aim, const Vec3& position);

    // What the camera was last placed by, to tell when nothing has moved since.
    Vec3 lastAim_{0.0f}, lastDesired_{0.0f}, lastPlaced_{0.0f};
    bool placed_ = false;
    long heldFrames_ = 0;
};

}  // namespace busline
