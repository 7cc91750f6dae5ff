#pragma once
#include "core/Math.h"

namespace busline {

class Collider;
class GameObject;
class Rigidbody;

// What a component learns of a solid contact, seen from its own side.
struct Collision {
    Collider* collider = nullptr;  // the other one
    GameObject* gameObject = nullptr;
    Rigidbody* rigidbody = nullptr;  // the other's body, when it has one
    Vec3 relativeVelocity{0.0f};     // of the other relative to us
    Vec3 point{0.0f};
    Vec3 normal{0.0f};  // points towards us
};

}  // namespace busline
