/*
 * Places its object on a circle round the target from the game clock, then turns it to face the
 * centre.
 */
#include "avatar/CamRotate.h"

#include <cmath>

#include "core/Engine.h"
#include "core/Transform.h"

namespace busline {

void CamRotate::Describe(TypeBuilder<CamRotate>& t) {
    t.Field("target", &CamRotate::target).Field("distance", &CamRotate::distance).Field("speed", &CamRotate::speed);
}

void CamRotate::LateUpdate() {
    if (!target) return;
    const float t = static_cast<float>(world().engine().clock().time());
    const Vec3 centre = target->position();
    Transform& self = transform();
    // At time 0 it stands `distance` along +z from the target.
    self.setPosition({centre.x + std::sin(t) * distance, self.position().y, centre.z + std::cos(t) * distance});
    self.LookAt(centre);
}

}  // namespace busline
