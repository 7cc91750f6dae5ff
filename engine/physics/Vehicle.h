#pragma once
#include "physics/PhysicsTypes.h"
#include "physics/VehicleModel.h"

#include <memory>

namespace busline {

namespace detail {
class Body;
class BulletWorld;
}  // namespace detail

// Set once per step.
struct VehicleControls {
    float throttle = 0.0f;  // 0..1
    float brake = 0.0f;     // 0..1
    float steer = 0.0f;     // -1..1, + is right
    bool handbrake = false;
    int gear = 1;           // +1 drive, -1 reverse, 0 neutral
};

struct WheelState {
    Pose pose;                // world pose of the wheel, spin and steering included
    float spinAngle = 0.0f;   // radians in [0, 2*pi), grows rolling forward
    float steerAngle = 0.0f;  // radians, + is right
    float compression = 0.0f; // metres the spring is shorter than its rest length
    bool inContact = false;
    ColliderId ground = ColliderId::Invalid;
    Vec3 contactPoint{0.0f};
    float grip = 1.0f;        // 1 while the tyre holds, less while it slides
};

// A raycast vehicle on a chassis body of the world that owns it. Its pose is
// that of the vehicle frame (on the ground under the middle of the chassis).
class Vehicle {
public:
    Vehicle(VehicleId id, const VehicleModel& model, detail::Body& chassis, detail::BulletWorld& bullet);
    ~Vehicle();
    Vehicle(const Vehicle&) = delete;
    Vehicle& operator=(const Vehicle&) = delete;

    VehicleId Id() const;
    BodyId Chassis() const;
    const VehicleModel& Model() const;

    // Throws std::invalid_argument on values out of range or not finite.
    void SetControls(const VehicleControls& controls);
    const VehicleControls& Controls() const;
    void SetEngineRunning(bool running);
    bool EngineRunning() const;

    // Places the vehicle at rest: zero velocity, wheels straight, gearbox re-engaged.
    void Reset(const Pose& pose);
    // A frozen vehicle is kinematic where it stands (boarding) until released.
    void SetFrozen(bool frozen);
    bool Frozen() const;

    float SpeedKmh() const;          // along the chassis forward axis, negative backwards
    float AbsoluteSpeedKmh() const;
    float EngineRpm() const;
    int Gear() const;                // -1 reverse, 0 neutral, 1.. forward
    Pose ChassisPose() const;
    int WheelCount() const;
    const WheelState& Wheel(int index) const;

private:
    friend class PhysicsWorld;
    void PreStep(float dt);
    void PostStep();

    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace busline
