#pragma once
#include "core/Component.h"
#include "core/GameObject.h"
#include "core/TypeRegistry.h"

namespace busline {

// A barrier arm that lifts while anything stands in its trigger and drops
// when something leaves; the next step with something still inside lifts it
// again. Any collider counts.
class BarrierController : public Component {
public:
    Ref<GameObject> Barrier;  // its animator has the bools "Open" and "Close"

    void OnTriggerStay(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

    static void Describe(TypeBuilder<BarrierController>& t);

private:
    void Set(bool open);
};

}  // namespace busline
