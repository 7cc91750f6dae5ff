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

    void SetTarget(CarController* car);
    // Jumps to the framing at once (level starts, stop viewpoints).
    void Snap();

    void LateUpdate() override;
    static void Describe(TypeBuilder<ChaseCamera>& t);

private:
    Vec3 DesiredPosition() const;
    Vec3 Unblocked(const Vec3& from, const Vec3& to) const;
};

}  // namespace busline
