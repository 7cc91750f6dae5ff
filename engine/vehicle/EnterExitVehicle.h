#pragma once
#include "core/Component.h"
#include "core/TypeRegistry.h"

namespace busline {

// Who sits in the vehicle: the seated driver figure, whether the player is in,
// and the cockpit camera shown from the driver's seat.
class EnterExitVehicle : public Component {
public:
    Ref<GameObject> driver;
    bool playerInside = false;
    Ref<GameObject> cockpitCamera;

    static void Describe(TypeBuilder<EnterExitVehicle>& t) {
        t.Field("driver", &EnterExitVehicle::driver)
            .Field("playerInside", &EnterExitVehicle::playerInside)
            .Field("cockpitCamera", &EnterExitVehicle::cockpitCamera);
    }
};

}  // namespace busline
