/*
 * Ties a collider to the physics system: it joins when enabled, leaves when disabled or destroyed,
 * and reports moves of its transform.
 */
#include "bodies/Collider.h"

#include "bodies/PhysicsSystem.h"
#include "bodies/Rigidbody.h"
#include "core/Engine.h"

namespace busline {

Rigidbody* Collider::attachedRigidbody() const { return holder_.get(); }

void Collider::OnEnable() {
    system_ = &PhysicsSystem::Of(world().engine());
    system_->AddCollider(*this);
}

void Collider::OnDisable() {
    if (system_) system_->RemoveCollider(*this);
}

void Collider::OnDestroy() {
    if (system_) system_->RemoveCollider(*this);
}

void Collider::OnTransformMoved(Transform&) {
    // The pointer is null until the first enable, so earlier moves are not reported.
    if (system_) system_->NoteMoved(*this);
}

void Collider::Describe(TypeBuilder<Collider>& t) { t.Field("isTrigger", &Collider::isTrigger).Field("center", &Collider::center); }

}  // namespace busline
