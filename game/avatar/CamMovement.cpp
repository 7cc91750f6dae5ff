/*
 * Blends position and rotation towards the target pose by the same share each frame.
 */
#include "avatar/CamMovement.h"

#include <algorithm>

#include "core/Engine.h"
#include "core/Transform.h"

namespace busline {

void CamMovement::Describe(TypeBuilder<CamMovement>& t) {
    t.Field("newTransform", &CamMovement::newTransform).Field("speed", &CamMovement::speed);
}

void CamMovement::Update() {
    if (!newTransform) return;
    // Speed 2 at 0.02 s closes 4% of the gap; the limit of 1 keeps a long frame from overshooting.
    const float step = std::clamp(speed * world().engine().clock().deltaTime(), 0.0f, 1.0f);
    Transform& self = transform();
    self.SetPositionAndRotation(glm::mix(self.position(), newTransform->position(), step),
                                glm::slerp(self.rotation(), newTransform->rotation(), step));
}

}  // namespace busline
