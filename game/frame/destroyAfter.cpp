/*
 * Adds up the delta time of each update and destroys the object in the first one where the timer
 * reaches destroyTime, equality included.
 */
#include "frame/destroyAfter.h"

#include "core/Engine.h"

namespace busline {

void destroyAfter::Update() {
    timer += world().engine().clock().deltaTime();
    if (destroyTime <= timer) world().Destroy(gameObject());
}

void destroyAfter::Describe(TypeBuilder<destroyAfter>& t) { t.Field("destroyTime", &destroyAfter::destroyTime); }

}  // namespace busline
