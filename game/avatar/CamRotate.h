#pragma once
#include "core/Component.h"
#include "core/Ref.h"
#include "core/TypeRegistry.h"

namespace busline {

class Transform;

// Circles a target at its own height, one turn every 2 pi seconds of game
// time, always looking at it.
class CamRotate : public Component {
public:
    Ref<Transform> target;
    float distance = 3.0f;
    float speed = 0.5f;  // kept for scenes; the turn rate is fixed

    void LateUpdate() override;

    static void Describe(TypeBuilder<CamRotate>& t);
};

}  // namespace busline
