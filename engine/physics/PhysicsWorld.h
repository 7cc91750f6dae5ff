#pragma once
// The physics world: bodies with colliders, layers, queries, raycast vehicles and
// a fixed step that returns the contact events of that step.
//
// Everything is reached through handles. An unknown or removed handle, a bad
// description or a bad query throws std::invalid_argument naming the call and
// the offending value; nothing in the world changes when that happens.
#include "physics/PhysicsTypes.h"
#include "physics/Vehicle.h"
#include "physics/VehicleModel.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class btCollisionObject;

namespace busline {

class PhysicsWorld {
public:
    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // Bodies. A removed body's pairs get Exit events from the next step.
    BodyId CreateBody(const BodyDesc& desc);
    void RemoveBody(BodyId body);
    bool HasBody(BodyId body) const;
    std::uint64_t BodyUserData(BodyId body) const;
    std::vector<ColliderId> BodyColliders(BodyId body) const;
    bool IsStatic(BodyId body) const;
    bool IsKinematic(BodyId body) const;
    // Dynamic <-> kinematic; static bodies stay static. A kinematic body keeps its
    // pose bit for bit until moved.
    void SetKinematic(BodyId body, bool kinematic);
    void SetLayer(BodyId body, int layer);
    // Locks rotation about the world axes (Bullet's angular factor).
    void SetRotationFreeze(BodyId body, bool x, bool y, bool z);

    // Setting a pose teleports: no sweep, no velocity from the jump, the body wakes.
    Vec3 Position(BodyId body) const;
    Quat Rotation(BodyId body) const;
    void SetPosition(BodyId body, const Vec3& position);
    void SetRotation(BodyId body, const Quat& rotation);
    void SetPose(BodyId body, const Pose& pose);

    // Velocities and forces act on dynamic bodies only and are ignored otherwise.
    Vec3 LinearVelocity(BodyId body) const;
    Vec3 AngularVelocity(BodyId body) const;
    void SetLinearVelocity(BodyId body, const Vec3& velocity);
    void SetAngularVelocity(BodyId body, const Vec3& velocity);
    void AddForce(BodyId body, const Vec3& force, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(BodyId body, const Vec3& force, const Vec3& worldPoint,
                            ForceMode mode = ForceMode::Force);

    // Colliders. Removing or disabling one gives Exit events for its pairs next step.
    ColliderId AddCollider(BodyId body, const ColliderDesc& desc);
    void RemoveCollider(ColliderId collider);
    void SetColliderEnabled(ColliderId collider, bool enabled);
    bool ColliderEnabled(ColliderId collider) const;
    BodyId ColliderBody(ColliderId collider) const;
    std::uint64_t ColliderUserData(ColliderId collider) const;

    // Layers: every pair collides until told otherwise. Applies to solid contacts,
    // triggers and the wheels' rays.
    void SetLayersCollide(int a, int b, bool collide);
    bool LayersCollide(int a, int b) const;

    // Queries. Directions need not be unit length but must not be zero.
    std::optional<RaycastHit> Raycast(const Vec3& origin, const Vec3& direction, float maxDistance,
                                      const QueryFilter& filter = {}) const;
    // One hit per collider, nearest first.
    std::vector<RaycastHit> RaycastAll(const Vec3& origin, const Vec3& direction, float maxDistance,
                                       const QueryFilter& filter = {}) const;
    // Colliders the sphere overlaps where it starts are not reported.
    std::optional<RaycastHit> SphereCast(const Vec3& origin, float radius, const Vec3& direction,
                                         float maxDistance, const QueryFilter& filter = {}) const;

    // Vehicles own a chassis body (see Vehicle::Chassis) that collides like any other.
    VehicleId CreateVehicle(const VehicleModel& model, const Pose& pose, int layer = 0,
                            std::uint64_t userData = 0);
    void RemoveVehicle(VehicleId vehicle);
    Vehicle& GetVehicle(VehicleId vehicle);
    const Vehicle& GetVehicle(VehicleId vehicle) const;

    // Exactly one simulation step of dt seconds (the game calls it at a fixed 60 Hz).
    // The events are the caller's: removing things while going through them is safe.
    std::vector<ContactEvent> Step(float dt);

    // Bullet's own objects, for benchmarks that set the same content beside
    // bare Bullet; the game never reaches past the handles.
    const std::vector<btCollisionObject*>& NativeObjects() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace busline
