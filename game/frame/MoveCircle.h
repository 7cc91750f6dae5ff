#pragma once
#include "core/Component.h"
#include "core/Math.h"
#include "core/Ref.h"
#include "core/TypeRegistry.h"

namespace busline {

// Turns its object's forward direction toward `target` by at most `speed`
// radians per second of game time. Whatever moves the object forward then
// makes it circle the target.
class MoveCircle : public Component {
public:
    Ref<Transform> target;
    float speed = 0.0f;

    void Update() override;

    static void Describe(TypeBuilder<MoveCircle>& t);
};

}  // namespace busline
