#pragma once
#include "core/Component.h"
#include "core/TypeRegistry.h"

namespace busline {

class Animator;

// A garage shutter that rolls up the first time the bus drives at it: its
// animator stays off in the scene until then.
class GarageController : public Component {
public:
    Ref<Animator> Shutter;

    void OnTriggerEnter(Collider& other) override;

    static void Describe(TypeBuilder<GarageController>& t);
};

}  // namespace busline
