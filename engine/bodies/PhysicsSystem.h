#pragma once
#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/EngineSystem.h"
#include "core/Ref.h"
#include "physics/PhysicsWorld.h"

namespace busline {

class Engine;
class Collider;
class Rigidbody;
class GameObject;

// Mirrors the scene's bodies and colliders into the physics world, steps it
// once per fixed tick and hands the contacts to the components of both sides.
class PhysicsSystem : public EngineSystem {
public:
    // The engine's physics, installed on first use.
    static PhysicsSystem& Of(Engine& engine);

    PhysicsWorld& world() { return world_; }
    void FixedStep(float dt) override;

    void AddBody(Rigidbody& body);
    void RemoveBody(Rigidbody& body);
    void AddCollider(Collider& collider);
    void RemoveCollider(Collider& collider);
    // Takes a collider off the body it is on and puts it on the right one again.
    void Rehome(Collider& collider);

    // A registered body's or free collider's transform moved: its pose goes
    // to the world at the next step.
    void NoteMoved(Rigidbody& body);
    void NoteMoved(Collider& collider);

    Collider* ColliderFor(ColliderId id) const;
    Collider* DepartedColliderFor(ColliderId id) const;
    Rigidbody* RigidbodyFor(BodyId id) const;

private:
    void PushPoses();
    void PullPoses();
    void Dispatch(const std::vector<ContactEvent>& events);
    void DispatchTrigger(const ContactEvent& e, Collider& a, Collider& b);
    void DispatchCollision(const ContactEvent& e, Collider& a, Collider& b);
    void MakeOwnBodyKinematic(Collider& collider);

    PhysicsWorld world_;
    std::unordered_map<std::uint32_t, Ref<Collider>> colliders_;
    // Colliders taken out since the last step: their Exit events still name them.
    std::unordered_map<std::uint32_t, Ref<Collider>> departed_;
    std::unordered_map<std::uint32_t, Ref<Collider>> departedBeforeStep_;
    std::unordered_map<std::uint32_t, Ref<Rigidbody>> bodies_;
    std::vector<Ref<Rigidbody>> rigidbodies_;
    // Filled as transforms move, emptied by each step: a step touches only what moved.
    std::vector<Ref<Rigidbody>> movedBodies_;
    std::vector<Ref<Collider>> movedColliders_;
};

}  // namespace busline
