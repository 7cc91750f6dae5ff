#pragma once
#include "core/Component.h"
#include "core/TypeRegistry.h"

namespace busline {

class GameplayController;

// On the bus: each "OnRoad" stretch it drives into becomes the place the
// reset puts it back, on that stretch and facing along it the way it drove.
class GetCarPositionOnRoad : public Component {
public:
    Ref<GameplayController> gpController;

    void Awake() override;
    void OnTriggerEnter(Collider& other) override;

    static void Describe(TypeBuilder<GetCarPositionOnRoad>& t);
};

}  // namespace busline
