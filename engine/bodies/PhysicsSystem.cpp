/*
 * Keeps a physics world matched to the scene's rigidbodies and colliders and reports contacts to
 * their components. Adding an object stores the id the world gave it and files a Ref under that
 * id, so contacts and query hits can be traced back to the scene. A fixed step has a set order:
 * poses changed by the scene go in, the world steps, poses of dynamic bodies come out, then the
 * events are dispatched. Both pose directions share syncedVersion_, the transform version the
 * world last agreed with, which keeps a pulled pose from being pushed straight back.
 */
#include "bodies/PhysicsSystem.h"

#include <algorithm>
#include <stdexcept>

#include "bodies/Collider.h"
#include "bodies/Collision.h"
#include "bodies/Rigidbody.h"
#include "core/Engine.h"

namespace busline {
namespace {

std::uint32_t Key(ColliderId id) { return static_cast<std::uint32_t>(id); }
std::uint32_t Key(BodyId id) { return static_cast<std::uint32_t>(id); }

// The nearest Rigidbody above (or on) an object that is in the world now.
Rigidbody* HoldingBody(GameObject& object) {
    // A body whose id is Invalid is passed over and the walk goes on, so a collider under a
    // disabled body can still join one further up.
    for (Transform* t = &object.transform(); t; t = t->parent()) {
        for (Rigidbody* rb : t->gameObject().GetComponents<Rigidbody>()) {
            if (rb->physicsId() != BodyId::Invalid) return rb;
        }
    }
    return nullptr;
}

// Objects that hear about a contact of `self`: its own and its body's.
std::vector<GameObject*> Receivers(Collider& self) {
    std::vector<GameObject*> objects{&self.gameObject()};
    // The body's object is added only when it is a different one; otherwise a collider on its
    // body's own object would hear each contact twice.
    if (Rigidbody* rb = self.attachedRigidbody(); rb && &rb->gameObject() != &self.gameObject()) objects.push_back(&rb->gameObject());
    return objects;
}

template <class F>
void ForEachComponent(GameObject& object, F&& f) {
    if (!object.alive() || !object.activeInHierarchy()) return;
    // The count is taken first, so components a handler adds do not hear the event that added
    // them. Indexing afresh each round keeps the loop valid if the list's storage moves.
    const std::size_t count = object.components().size();
    for (std::size_t i = 0; i < count && object.alive(); ++i) {
        Component& c = *object.components()[i];
        if (c.alive()) f(c);
    }
}

}  // namespace

PhysicsSystem& PhysicsSystem::Of(Engine& engine) {
    if (auto* s = engine.system<PhysicsSystem>()) return *s;
    return engine.AddSystem(std::make_unique<PhysicsSystem>());
}

Collider* PhysicsSystem::ColliderFor(ColliderId id) const {
    auto it = colliders_.find(Key(id));
    return it == colliders_.end() ? nullptr : it->second.get();
}

// Looks only among the colliders that left before the current step. One removed by a handler
// during dispatch waits in departed_ until the next step.
Collider* PhysicsSystem::DepartedColliderFor(ColliderId id) const {
    auto it = departedBeforeStep_.find(Key(id));
    return it == departedBeforeStep_.end() ? nullptr : it->second.get();
}

Rigidbody* PhysicsSystem::RigidbodyFor(BodyId id) const {
    auto it = bodies_.find(Key(id));
    return it == bodies_.end() ? nullptr : it->second.get();
}

void PhysicsSystem::AddBody(Rigidbody& rb) {
    // A valid id means the body is already in the world, so a repeated call does nothing.
    if (rb.id_ != BodyId::Invalid) return;
    Transform& t = rb.transform();
    BodyDesc desc;
    desc.mass = rb.mass;
    desc.kinematic = rb.kinematic_;
    desc.position = t.position();
    desc.rotation = t.rotation();
    // Damping is held to the range 0 to 1: a drag of 3 counts as 1.
    desc.linearDamping = std::clamp(rb.drag, 0.0f, 1.0f);
    desc.angularDamping = std::clamp(rb.angularDrag, 0.0f, 1.0f);
    desc.layer = rb.gameObject().layer();
    // The world or a factory can refuse the description by throwing. The error is logged, the id
    // stays Invalid and none of the registration below happens.
    try {
        rb.id_ = rb.factory_ ? rb.factory_(world_, desc) : world_.CreateBody(desc);
        world_.SetRotationFreeze(rb.id_, rb.freezeRotationX, rb.freezeRotationY, rb.freezeRotationZ);
    } catch (const std::invalid_argument& e) {
        Engine::Current().log().Error("Rigidbody on \"" + rb.gameObject().name() + "\": " + e.what());
        rb.id_ = BodyId::Invalid;
        return;
    }
    // The body was just made from this transform, so the two agree as of this version.
    rb.syncedVersion_ = t.hierarchyVersion();
    t.AddListener(rb);
    bodies_[Key(rb.id_)] = &rb;
    rigidbodies_.emplace_back(&rb);
    // Colliders already in the world below it now belong to it.
    for (Collider* c : rb.gameObject().GetComponentsInChildren<Collider>()) {
        // Colliders not yet in the world are left alone; their own AddCollider will find this
        // body. Either way id_ must already be set, because HoldingBody skips bodies without one.
        if (c->id_ != ColliderId::Invalid) Rehome(*c);
    }
}

void PhysicsSystem::RemoveBody(Rigidbody& rb) {
    if (rb.id_ == BodyId::Invalid) return;
    // Gathered into a list first, because RemoveCollider erases from colliders_ and would break
    // the loop over it.
    std::vector<Collider*> held;
    for (auto& [key, ref] : colliders_) {
        if (Collider* c = ref.get(); c && c->holder_.get() == &rb) held.push_back(c);
    }
    // Stable order for a deterministic world.
    std::sort(held.begin(), held.end(), [](Collider* a, Collider* b) { return a->id_ < b->id_; });
    for (Collider* c : held) RemoveCollider(*c);
    // A body supplied by a factory goes out through the matching disposer, if one was given.
    if (rb.disposer_) {
        rb.disposer_(world_, rb.id_);
    } else {
        world_.RemoveBody(rb.id_);
    }
    rb.transform().RemoveListener(rb);
    bodies_.erase(Key(rb.id_));
    std::erase_if(rigidbodies_, [&rb](const Ref<Rigidbody>& r) { return !r || r.get() == &rb; });
    // Must be cleared before the colliders go back in, or HoldingBody would find this body again.
    // They now join the next body up, or get a body of their own.
    rb.id_ = BodyId::Invalid;
    for (Collider* c : held) {
        // Colliders that are disabled stay out of the world.
        if (c->isActiveAndEnabled()) AddCollider(*c);
    }
}

void PhysicsSystem::AddCollider(Collider& c) {
    if (c.id_ != ColliderId::Invalid) return;
    Transform& t = c.transform();
    const Vec3 scale = t.lossyScale();
    // A shape that cannot be dynamic does not join a rigidbody, even with one above it; it gets
    // its own body below.
    Rigidbody* rb = c.CanBeDynamic() ? HoldingBody(c.gameObject()) : nullptr;
    ColliderDesc desc;
    desc.trigger = c.isTrigger;
    try {
        desc.shape = c.MakeShape(scale);
        if (rb) {
            Transform& bt = rb->transform();
            // Places the collider in the body's frame, measured from the body's origin rather than
            // the object's. With no rotation, a body at (10, 0, 0) with offset (0, 1, 0) and a
            // collider at (12, 1, 0) give (2, 0, 0); a center of (1, 0, 0) at scale 2 adds 2 more,
            // giving (4, 0, 0).
            const Quat toBody = glm::inverse(bt.rotation());
            const Vec3 bodyOrigin = bt.position() + bt.rotation() * rb->bodyOffset();
            desc.localRotation = toBody * t.rotation();
            desc.localPosition = toBody * (t.position() - bodyOrigin) + desc.localRotation * (c.center * scale);
            // On a rigidbody a solid collider takes the common body layer whatever its object's
            // layer is; a trigger keeps its object's.
            desc.layer = c.isTrigger ? c.gameObject().layer() : kBodyLayer;
            c.id_ = world_.AddCollider(rb->id_, desc);
            c.holder_ = rb;
        } else {
            // With no rigidbody to hold it, the collider gets a body standing at its transform, so
            // only the scaled center is left as local offset.
            BodyDesc body;
            body.kinematic = c.ownBodyKinematic_;
            body.position = t.position();
            body.rotation = t.rotation();
            body.layer = c.gameObject().layer();
            c.ownBody_ = world_.CreateBody(body);
            desc.localPosition = c.center * scale;
            desc.layer = c.gameObject().layer();
            c.id_ = world_.AddCollider(c.ownBody_, desc);
            c.holder_ = nullptr;
            // Only a collider with its own body listens for moves; one on a rigidbody is carried
            // by that body's pose.
            t.AddListener(c);
        }
    } catch (const std::invalid_argument& e) {
        Engine::Current().log().Error(c.typeName() + " on \"" + c.gameObject().name() + "\": " + e.what());
        // The own body may already exist when the shape is refused, and would otherwise stay
        // behind empty.
        if (c.ownBody_ != BodyId::Invalid) world_.RemoveBody(c.ownBody_);
        c.ownBody_ = BodyId::Invalid;
        c.id_ = ColliderId::Invalid;
        return;
    }
    c.syncedVersion_ = t.hierarchyVersion();
    colliders_[Key(c.id_)] = &c;
}

void PhysicsSystem::RemoveCollider(Collider& c) {
    if (c.id_ == ColliderId::Invalid) return;
    world_.RemoveCollider(c.id_);
    colliders_.erase(Key(c.id_));
    // Filed under the old id, so this has to come before the id is cleared.
    departed_[Key(c.id_)] = &c;
    // An own body exists only where AddCollider also added the listener, so the two are undone
    // together.
    if (c.ownBody_ != BodyId::Invalid) {
        world_.RemoveBody(c.ownBody_);
        c.transform().RemoveListener(c);
    }
    c.ownBody_ = BodyId::Invalid;
    c.id_ = ColliderId::Invalid;
    c.holder_ = nullptr;
}

// The new add searches for the holding body again and works out the local pose afresh. A collider
// that was out of the world would end up in it, so check first, as AddBody does.
void PhysicsSystem::Rehome(Collider& c) {
    RemoveCollider(c);
    AddCollider(c);
}

void PhysicsSystem::MakeOwnBodyKinematic(Collider& c) {
    // Something moves it, so from now on it is moved kinematically; triangle
    // meshes stay static and are rebuilt where they now stand.
    if (c.CanBeDynamic()) c.ownBodyKinematic_ = true;
    // AddCollider reads the flag when it creates the own body, so the rebuild is what puts it into
    // effect.
    Rehome(c);
}

void PhysicsSystem::NoteMoved(Rigidbody& rb) {
    // The flag keeps an object in the list once, however often it moves between two steps.
    if (rb.moved_) return;
    rb.moved_ = true;
    movedBodies_.emplace_back(&rb);
}

void PhysicsSystem::NoteMoved(Collider& c) {
    if (c.moved_) return;
    c.moved_ = true;
    movedColliders_.emplace_back(&c);
}

void PhysicsSystem::PushPoses() {
    for (const Ref<Rigidbody>& ref : movedBodies_) {
        Rigidbody* rb = ref.get();
        if (!rb) continue;
        // Cleared before the checks that skip the body; if it stayed set, NoteMoved would never
        // list this body again.
        rb->moved_ = false;
        const auto version = rb->transform().hierarchyVersion();
        // An equal version means the world already has this pose, as after PullPoses or
        // Rigidbody::SetPose.
        if (rb->id_ == BodyId::Invalid || version == rb->syncedVersion_) continue;
        const Quat rotation = rb->transform().rotation();
        world_.SetPose(rb->id_, {rb->transform().position() + rotation * rb->bodyOffset_, rotation});
        rb->syncedVersion_ = version;
    }
    movedBodies_.clear();
    std::vector<Collider*> nowMoving;  // converted after the pass: it rebuilds them
    for (const Ref<Collider>& ref : movedColliders_) {
        Collider* c = ref.get();
        if (!c) continue;
        c->moved_ = false;
        if (c->ownBody_ == BodyId::Invalid) continue;
        const auto version = c->transform().hierarchyVersion();
        if (version == c->syncedVersion_) continue;
        // The first move of a free collider leads to a rebuild as kinematic, and later moves only
        // set the pose. One that cannot be dynamic never gets the flag here, so it is rebuilt
        // after each move.
        if (!c->ownBodyKinematic_) {
            nowMoving.push_back(c);
            continue;
        }
        world_.SetPose(c->ownBody_, {c->transform().position(), c->transform().rotation()});
        c->syncedVersion_ = version;
    }
    movedColliders_.clear();
    // In the order they entered the world, whatever order they moved in.
    std::sort(nowMoving.begin(), nowMoving.end(), [](Collider* a, Collider* b) { return a->id_ < b->id_; });
    for (Collider* c : nowMoving) MakeOwnBodyKinematic(*c);
}

void PhysicsSystem::PullPoses() {
    for (auto& ref : rigidbodies_) {
        Rigidbody* rb = ref.get();
        // Kinematic bodies follow the scene, so their poses only go in, through PushPoses.
        if (!rb || rb->id_ == BodyId::Invalid || rb->kinematic_) continue;
        const Quat rotation = world_.Rotation(rb->id_);
        // Undoes the offset added in PushPoses: with offset (0, 1, 0) and no rotation, a body at
        // height 3 puts the object at height 2.
        rb->transform().SetPositionAndRotation(world_.Position(rb->id_) - rotation * rb->bodyOffset_, rotation);
        rb->syncedVersion_ = rb->transform().hierarchyVersion();
    }
}

void PhysicsSystem::FixedStep(float dt) {
    // Comes before the departed lists are swapped: colliders rebuilt in here land in departed_,
    // and their old ids must still resolve in this step.
    PushPoses();
    // Colliders removed from here on report their exits in the next step.
    departedBeforeStep_ = std::exchange(departed_, {});
    const std::vector<ContactEvent> events = world_.Step(dt);
    // Done before dispatch, so handlers see the transforms this step produced.
    PullPoses();
    Dispatch(events);
}

void PhysicsSystem::Dispatch(const std::vector<ContactEvent>& events) {
    // Only an Exit may fall back on departed colliders; an Enter or Stay naming one is dropped.
    auto find = [this](ColliderId id, ContactKind kind) {
        Collider* c = ColliderFor(id);
        return c || kind != ContactKind::Exit ? c : DepartedColliderFor(id);
    };
    for (const ContactEvent& e : events) {
        // Looked up for each event in turn, since a handler of an earlier one may have removed or
        // destroyed either side.
        Ref<Collider> a = find(e.a, e.kind);
        Ref<Collider> b = find(e.b, e.kind);
        if (!a || !b) continue;  // one side left the world before this step
        if (e.trigger) {
            DispatchTrigger(e, *a, *b);
        } else {
            DispatchCollision(e, *a, *b);
        }
    }
}

void PhysicsSystem::DispatchTrigger(const ContactEvent& e, Collider& a, Collider& b) {
    Ref<Collider> refA = &a, refB = &b;
    auto send = [&e](Collider& self, Ref<Collider>& other) {
        for (GameObject* receiver : Receivers(self)) {
            ForEachComponent(*receiver, [&](Component& c) {
                // Tested before each call, because the handler just run may have destroyed the
                // other collider.
                if (!other) return;
                switch (e.kind) {
                    case ContactKind::Enter: c.OnTriggerEnter(*other); break;
                    case ContactKind::Stay: c.OnTriggerStay(*other); break;
                    case ContactKind::Exit: c.OnTriggerExit(*other); break;
                }
            });
        }
    };
    send(a, refB);
    // The second side hears of the contact only if both colliders outlived the first side's
    // handlers.
    if (refA && refB) send(*refB, refA);
}

void PhysicsSystem::DispatchCollision(const ContactEvent& e, Collider& a, Collider& b) {
    Ref<Collider> refA = &a, refB = &b;
    auto send = [&e](Collider& self, Ref<Collider>& other, const Vec3& relativeVelocity, const Vec3& normal) {
        for (GameObject* receiver : Receivers(self)) {
            ForEachComponent(*receiver, [&](Component& c) {
                if (!other) return;
                const Collision collision{other.get(), &other->gameObject(), other->attachedRigidbody(), relativeVelocity, e.point, normal};
                switch (e.kind) {
                    case ContactKind::Enter: c.OnCollisionEnter(collision); break;
                    case ContactKind::Stay: c.OnCollisionStay(collision); break;
                    case ContactKind::Exit: c.OnCollisionExit(collision); break;
                }
            });
        }
    };
    // Each side gets the contact from its own point of view: for a relative velocity of (3, 0, 0),
    // a's components see (-3, 0, 0) and b's see (3, 0, 0), with the normal flipped likewise.
    send(a, refB, -e.relativeVelocity, e.normal);
    if (refA && refB) send(*refB, refA, e.relativeVelocity, -e.normal);
}

}  // namespace busline
