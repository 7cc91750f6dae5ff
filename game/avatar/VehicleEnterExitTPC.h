#pragma once
#include "core/Component.h"
#include "core/Ref.h"
#include "core/TypeRegistry.h"

namespace busline {

class GameplayController;

// The trigger beside the driver's door: offers the door button while the
// player stands in it. The chase camera stays off until the driver is seated.
class VehicleEnterExitTPC : public Component {
public:
    Ref<GameplayController> gpController;

    void Awake() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

    static void Describe(TypeBuilder<VehicleEnterExitTPC>& t);

private:
    void ShowDoorButton(bool shown);
};

}  // namespace busline
