#pragma once
#include "core/Component.h"
#include "core/TypeRegistry.h"

namespace busline {

// In the gameplay scene: the steering mode picked in the main menu's settings
// (stored under "Controls") drives the bus from the first step, also in a run
// that never passed through the main menu.
class StoredSteeringMode : public Component {
public:
    void Awake() override;

    static void Describe(TypeBuilder<StoredSteeringMode>&) {}
};

}  // namespace busline
