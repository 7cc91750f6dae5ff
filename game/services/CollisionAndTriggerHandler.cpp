/*
 * Trigger entries and collisions run through two separate channels, each with its own armed flag,
 * bindings and destroy flag. An accepted touch disarms its channel, runs the bindings and
 * schedules the reset that arms it again.
 */
#include "services/CollisionAndTriggerHandler.h"

#include "bodies/Collider.h"
#include "bodies/Collision.h"
#include "core/Engine.h"
#include "core/World.h"

namespace busline {

void CollisionAndTriggerHandler::OnTriggerEnter(Collider& other) {
    // The flag starts false, so the channel is idle until something sets it. A touch by another
    // tag leaves it armed.
    if (!isTriggerToBeCalled || !other.gameObject().CompareTag(comparingTag)) return;
    world().engine().log().Info("Trigger Called");
    // Cleared before the bindings run, so an entry arriving during them is ignored.
    isTriggerToBeCalled = false;
    Invoke("resetTriggerBool", kRearmSeconds);
    InvokeBindings(triggerCallBack, {}, *this, "triggerCallBack");
    // A binding may already have destroyed this component, hence the alive() test.
    if (isDestroyAfterTrigger && alive()) world().Destroy(*this);
}

void CollisionAndTriggerHandler::OnCollisionEnter(const Collision& collision) {
    // A contact can come without an object; there is no tag to compare then.
    if (!isCollisionToBeCalled || !collision.gameObject || !collision.gameObject->CompareTag(comparingTag)) return;
    world().engine().log().Info("Collision called");
    isCollisionToBeCalled = false;
    InvokeBindings(collisionCallBack, {}, *this, "collisionCallBack");
    Invoke("resetColliderBool", kRearmSeconds);
    if (isDestroyAfterCollision && alive()) world().Destroy(*this);
}

void CollisionAndTriggerHandler::Describe(TypeBuilder<CollisionAndTriggerHandler>& t) {
    using H = CollisionAndTriggerHandler;
    t.Field("comparingTag", &H::comparingTag)
        .Field("isCollisionToBeCalled", &H::isCollisionToBeCalled)
        .Field("isDestroyAfterCollision", &H::isDestroyAfterCollision)
        .Field("collisionCallBack", &H::collisionCallBack)
        .Field("isTriggerToBeCalled", &H::isTriggerToBeCalled)
        .Field("isDestroyAfterTrigger", &H::isDestroyAfterTrigger)
        .Field("triggerCallBack", &H::triggerCallBack)
        .Op("resetTriggerBool", &H::resetTriggerBool)
        .Op("resetColliderBool", &H::resetColliderBool);
}

}  // namespace busline
