#pragma once
#include <cstdint>
#include <functional>

#include "core/Component.h"
#include "core/Math.h"
#include "core/TypeRegistry.h"
#include "physics/PhysicsTypes.h"

namespace busline {

class PhysicsSystem;
class PhysicsWorld;

// A moving body: the colliders on its object and below it are its shape.
class Rigidbody : public Component, private TransformListener {
public:
    float mass = 1.0f;
    float drag = 0.0f;         // share of velocity lost per second
    float angularDrag = 0.05f;
    bool freezeRotationX = false;
    bool freezeRotationY = false;
    bool freezeRotationZ = false;

    bool isKinematic() const { return kinematic_; }
    void setKinematic(bool kinematic);
    Vec3 velocity() const;
    void setVelocity(const Vec3& v);
    Vec3 angularVelocity() const;
    void setAngularVelocity(const Vec3& v);
    void AddForce(const Vec3& force, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(const Vec3& force, const Vec3& point, ForceMode mode = ForceMode::Force);
    // Teleports body and transform together.
    void SetPose(const Vec3& position, const Quat& rotation);
    void SetFreezeRotation(bool x, bool y, bool z);

    BodyId physicsId() const { return id_; }

    // Another component (a vehicle) can supply the body itself; it is rebuilt
    // at once when the rigidbody is already in the world.
    using BodyFactory = std::function<BodyId(PhysicsWorld&, const BodyDesc&)>;
    using BodyDisposer = std::function<void(PhysicsWorld&, BodyId)>;
    void SetBodyFactory(BodyFactory factory, BodyDisposer disposer);
    // Where the body's origin sits in the object's frame (a vehicle's chassis
    // body has its origin at the centre of mass).
    void setBodyOffset(const Vec3& offset) { bodyOffset_ = offset; }
    const Vec3& bodyOffset() const { return bodyOffset_; }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    static void Describe(TypeBuilder<Rigidbody>& t);

private:
    friend class PhysicsSystem;
    void OnTransformMoved(Transform& moved) override;

    PhysicsSystem* system_ = nullptr;
    BodyId id_ = BodyId::Invalid;
    bool kinematic_ = false;
    std::uint64_t syncedVersion_ = 0;
    bool moved_ = false;  // waiting in the system's list of moved transforms
    BodyFactory factory_;
    BodyDisposer disposer_;
    Vec3 bodyOffset_{0.0f};
};

}  // namespace busline
