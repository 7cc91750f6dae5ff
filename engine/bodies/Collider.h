#pragma once
#include <cstdint>

#include "core/Component.h"
#include "core/Math.h"
#include "core/TypeRegistry.h"
#include "physics/PhysicsTypes.h"

namespace busline {

class Rigidbody;
class PhysicsSystem;

// A shape in the physics world. It belongs to the nearest Rigidbody above it;
// without one it sits on a body of its own that is static until something
// moves it, and kinematic from then on.
class Collider : public Component, private TransformListener {
public:
    bool isTrigger = false;
    Vec3 center{0.0f};

    Rigidbody* attachedRigidbody() const;
    ColliderId physicsId() const { return id_; }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    static void Describe(TypeBuilder<Collider>& t);

protected:
    // The shape at the collider's world scale.
    virtual ShapeDesc MakeShape(const Vec3& scale) const = 0;
    virtual bool CanBeDynamic() const { return true; }

private:
    friend class PhysicsSystem;
    friend class Rigidbody;
    void OnTransformMoved(Transform& moved) override;

    PhysicsSystem* system_ = nullptr;
    ColliderId id_ = ColliderId::Invalid;
    BodyId ownBody_ = BodyId::Invalid;  // the body it sits on when no Rigidbody holds it
    bool ownBodyKinematic_ = false;
    Ref<Rigidbody> holder_;
    std::uint64_t key_ = 0;
    std::uint64_t syncedVersion_ = 0;
    bool moved_ = false;  // waiting in the system's list of moved transforms
};

}  // namespace busline
