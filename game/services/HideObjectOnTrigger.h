#pragma once
#include "core/Component.h"
#include "core/GameObject.h"
#include "core/TypeRegistry.h"

namespace busline {

// Takes an object out of the bus's way when it arrives (a cone, a chain) and
// starts the door animation, if there is a door.
class HideObjectOnTrigger : public Component {
public:
    Ref<GameObject> ObjectToHide;
    Ref<GameObject> Door;  // optional; its animator stays off until then

    void OnTriggerEnter(Collider& other) override;

    static void Describe(TypeBuilder<HideObjectOnTrigger>& t);
};

}  // namespace busline
