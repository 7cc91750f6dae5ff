#pragma once
#include "physics/PhysicsTypes.h"

#include <vector>

class btCollisionObject;

namespace busline::detail {

class Body;

// What a Bullet collision object stands for; its user pointer points here.
struct ObjectTag {
    const Body* owner = nullptr;
    BodyId body = BodyId::Invalid;
    // The collider owning this object, or Invalid for a moving body's shape,
    // whose colliders are `children` in compound child order.
    ColliderId collider = ColliderId::Invalid;
    std::vector<ColliderId> children;
    int layer = 0;
    bool onStaticBody = false;
    bool onKinematicBody = false;
    bool trigger = false;
    bool hasShape = true;

    bool Immovable() const { return onStaticBody || onKinematicBody; }

    ColliderId ColliderAt(int childIndex) const {
        if (collider != ColliderId::Invalid) return collider;
        if (children.size() == 1) return children.front();
        if (childIndex >= 0 && childIndex < static_cast<int>(children.size())) return children[childIndex];
        return ColliderId::Invalid;
    }
};

const ObjectTag& TagOf(const btCollisionObject& object);

}  // namespace busline::detail
