/*
 * Turns the object about its own axes after each frame's updates, scaling the step by frame time:
 * x = 1 at speed 50 turns 1 degree in 0.02 s.
 */
#include "avatar/TyreSpin.h"

#include "core/Engine.h"
#include "core/Transform.h"
#include "core/World.h"

namespace busline {

void TyreSpin::Describe(TypeBuilder<TyreSpin>& t) {
    t.Field("speed", &TyreSpin::speed)
        .Field("angle", &TyreSpin::angle)
        .Field("x", &TyreSpin::x)
        .Field("y", &TyreSpin::y)
        .Field("z", &TyreSpin::z);
}

void TyreSpin::LateUpdate() {
    const Vec3 step = Vec3{x, y, z} * speed * world().engine().clock().deltaTime();
    if (step != Vec3{0.0f}) transform().Rotate(step, Space::Self);
}

}  // namespace busline
