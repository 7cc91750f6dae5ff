#pragma once
#include "physics/PhysicsTypes.h"
#include "physics/internal/ObjectTag.h"
#include "physics/internal/OwnedShape.h"

#include <cstdint>
#include <memory>

class btCollisionObject;
class btCollisionShape;
class btTransform;

namespace busline::detail {

class Body;

// One shape on a body. Triggers and the colliders of static bodies are Bullet
// objects of their own; the solid colliders of a moving body are children of
// the body's shape and have no object.
class Collider {
public:
    Collider(ColliderId id, const ColliderDesc& desc, OwnedShape shape, const Body& body);
    ~Collider();
    Collider(const Collider&) = delete;
    Collider& operator=(const Collider&) = delete;

    ColliderId Id() const { return id_; }
    bool IsTrigger() const { return trigger_; }
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled) { enabled_ = enabled; }
    std::uint64_t UserData() const { return userData_; }
    const Pose& Local() const { return local_; }
    btCollisionShape& Shape() const { return shape_.Get(); }

    btCollisionObject* Object() const { return object_.get(); }
    // Moves the own object to follow its body.
    void Place(const btTransform& bodyWorld);
    void SetBodyLayer(int bodyLayer);

private:
    ColliderId id_;
    Pose local_;
    bool trigger_;
    int ownLayer_;
    std::uint64_t userData_;
    bool enabled_ = true;
    OwnedShape shape_;
    ObjectTag tag_;
    std::unique_ptr<btCollisionObject> object_;
};

}  // namespace busline::detail
