#pragma once
#include "core/Component.h"
#include "core/TypeRegistry.h"

namespace busline {

class GameplayController;

// A trigger at a passenger door: a passenger passing through tells the
// current level's boarding handler which door is in use.
class DoorSettingsController : public Component {
public:
    int DoorIndex = 0;
    Ref<GameplayController> gpController;

    void Awake() override;
    void OnTriggerEnter(Collider& other) override;

    static void Describe(TypeBuilder<DoorSettingsController>& t);
};

}  // namespace busline
