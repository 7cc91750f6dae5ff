#pragma once
#include <vector>

#include "core/Component.h"
#include "core/Ref.h"
#include "core/TypeRegistry.h"

namespace busline {

class GameObject;
class RG_RotateAround;
class Slider;
class SoundController;
class Text;
class VehicleLockController;

// The showroom: one vehicle shown at a time, stepped through with next and
// previous, its three rating bars, and its lock panel (buy when locked,
// select when owned). Showing an owned vehicle selects it at once: its index
// is stored as "SelectedVehicle", the gameplay scene's vehicle list index.
class VehiclesController : public Component {
public:
    // The vehicles, in the gameplay scene's order; each carries a
    // VehicleLockController and a VehicleSpecifications.
    std::vector<Ref<GameObject>> Vehicles;
    Ref<GameObject> LockIcon;
    Ref<Text> VehiclePrice;
    Ref<GameObject> CarMenu;
    Ref<GameObject> PurchaseButton;
    Ref<GameObject> NotEnoughCoinsDialog;
    Ref<GameObject> BlackOut;
    int SelectedVehicle = 0;
    Ref<Slider> SpeedPower;
    Ref<Slider> BrakesPower;
    Ref<Slider> HandlingPower;
    // The turntable camera, found at creation when not set; may be absent.
    Ref<RG_RotateAround> Cam;
    Ref<GameObject> NextBtn;
    Ref<GameObject> PrevBtn;
    Ref<SoundController> sounds;  // the click; optional
    // Shows the shown vehicle's object name; optional.
    Ref<Text> VehicleName;

    void Awake() override;
    void Start() override;

    void NextVehicle();
    void PreviousVehicle();
    void ShowVehicles();
    void VehiclesLockController(int i);
    void VehicleSpecifications(int i);
    void SelectOrBuy();
    void PurchaseVehicle();
    void Ok_NotEnoughCoins();

    static void Describe(TypeBuilder<VehiclesController>& t);

private:
    void Click();
    VehicleLockController* LockOf(int i) const;
};

}  // namespace busline
