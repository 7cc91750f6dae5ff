#pragma once
#include "core/Component.h"
#include "core/Ref.h"
#include "core/TypeRegistry.h"

namespace busline {

class Transform;

// Eases its object towards a fixed pose, a little closer every frame.
class CamMovement : public Component {
public:
    Ref<Transform> newTransform;
    float speed = 0.0f;

    void Update() override;

    static void Describe(TypeBuilder<CamMovement>& t);
};

}  // namespace busline
