#pragma once
#include "physics/PhysicsTypes.h"
#include "physics/internal/ObjectTag.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class btCompoundShape;
class btEmptyShape;
class btRigidBody;
class btTransform;

namespace busline::detail {

class BulletWorld;
class Collider;

enum class Motion : std::uint8_t { Static, Kinematic, Dynamic };

// A body and its colliders as Bullet objects. A static body is only a pose: each
// of its colliders is an object of its own. A moving body is one btRigidBody whose
// shape is its solid colliders (a compound when more than one or offset).
class Body {
public:
    Body(BodyId id, const BodyDesc& desc, BulletWorld& bullet);
    ~Body();
    Body(const Body&) = delete;
    Body& operator=(const Body&) = delete;

    BodyId Id() const { return id_; }
    Motion GetMotion() const { return motion_; }
    int Layer() const { return layer_; }
    float Mass() const { return mass_; }
    float Friction() const { return friction_; }
    float Restitution() const { return restitution_; }
    std::uint64_t UserData() const { return userData_; }

    Collider& AddCollider(ColliderId id, const ColliderDesc& desc, const std::string& where);
    void RemoveCollider(ColliderId id);
    void SetColliderEnabled(ColliderId id, bool enabled);
    Collider& FindCollider(ColliderId id) const;
    std::vector<ColliderId> ColliderIds() const;

    Pose GetPose() const;
    // Puts the body there at once: no sweep, no velocity from the jump.
    void Teleport(const Pose& pose);
    Vec3 LinearVelocity() const;
    Vec3 AngularVelocity() const;
    void SetLinearVelocity(const Vec3& v);
    void SetAngularVelocity(const Vec3& w);
    // worldPoint null: at the centre of mass. Ignored unless dynamic.
    void AddForce(const Vec3& force, const Vec3* worldPoint, ForceMode mode);
    void SetKinematic(bool kinematic);
    void SetRotationFreeze(bool x, bool y, bool z);
    void SetLayer(int layer);
    void Wake();

    // Contact velocities are those before the step, as the impact happened.
    void RememberVelocity();
    Vec3 PointVelocityBeforeStep(const Vec3& worldPoint) const;
    // After the step moved the body: its triggers follow, and bounds catch up so
    // queries find both where they are (Bullet bounds objects before moving them).
    void AfterStep();

    btRigidBody* Rigid() const { return rigid_.get(); }

private:
    btTransform WorldTransform() const;
    void AddObject(Collider& collider);
    void RebuildShape();
    void UpdateMassProperties();

    BodyId id_;
    Motion motion_;
    float mass_;
    int layer_;
    float friction_;
    float restitution_;
    std::uint64_t userData_;
    BulletWorld& bullet_;
    Pose staticPose_;  // a static body's pose; a moving one's lives in Bullet
    ObjectTag tag_;
    std::vector<std::unique_ptr<Collider>> colliders_;
    std::unique_ptr<btEmptyShape> empty_;
    std::unique_ptr<btCompoundShape> compound_;
    std::unique_ptr<btRigidBody> rigid_;
    Vec3 preLinear_{0.0f};
    Vec3 preAngular_{0.0f};
    Vec3 preCentre_{0.0f};
};

}  // namespace busline::detail
