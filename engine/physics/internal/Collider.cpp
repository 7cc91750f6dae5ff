/*
 * Sets up a collider's shape and tag and, for a trigger or a static body's collider, the Bullet
 * object that carries them. The body adds that object to the world and calls Place when it moves.
 * A solid on a moving body gets no object, and that null tells the body to put the shape into its
 * own.
 */
#include "physics/internal/Collider.h"

#include "physics/internal/Body.h"
#include "physics/internal/BulletConvert.h"

#include <btBulletDynamicsCommon.h>

namespace busline::detail {

Collider::Collider(ColliderId id, const ColliderDesc& desc, OwnedShape shape, const Body& body)
    : id_(id),
      local_{desc.localPosition, glm::normalize(desc.localRotation)},
      trigger_(desc.trigger),
      ownLayer_(desc.layer),
      userData_(desc.userData),
      shape_(std::move(shape)) {
    tag_.owner = &body;
    tag_.body = body.Id();
    tag_.collider = id;
    tag_.onStaticBody = body.GetMotion() == Motion::Static;
    tag_.trigger = trigger_;
    SetBodyLayer(body.Layer());
    if (!trigger_ && !tag_.onStaticBody) return;

    object_ = std::make_unique<btCollisionObject>();
    object_->setCollisionShape(&shape_.Get());
    object_->setUserPointer(&tag_);
    object_->setFriction(body.Friction());
    object_->setRestitution(body.Restitution());
    int flags = tag_.onStaticBody ? btCollisionObject::CF_STATIC_OBJECT : btCollisionObject::CF_KINEMATIC_OBJECT;
    // Overlaps are still found, but the solver does not push anything apart.
    if (trigger_) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    object_->setCollisionFlags(flags);
    // Static objects sleep so the step neither re-bounds them nor pairs them up;
    // a trigger riding a moving body stays awake to follow it.
    object_->forceActivationState(tag_.onStaticBody ? ISLAND_SLEEPING : DISABLE_DEACTIVATION);
}

Collider::~Collider() = default;

void Collider::Place(const btTransform& bodyWorld) {
    if (!object_) return;
    // The local pose applies first: (0, 1, 0) on an unrotated body at (10, 0, 0) lands at (10, 1,
    // 0).
    const btTransform world = bodyWorld * ToBt(local_);
    object_->setWorldTransform(world);
    object_->setInterpolationWorldTransform(world);
}

void Collider::SetBodyLayer(int bodyLayer) { tag_.layer = ownLayer_ == kBodyLayer ? bodyLayer : ownLayer_; }

}  // namespace busline::detail
