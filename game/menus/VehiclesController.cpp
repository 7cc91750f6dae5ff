/*
 * Steps through the showroom's vehicles and keeps the shown model, lock panel, rating bars and
 * camera target on one index. Start loads the stored selection and the arrow methods change
 * `SelectedVehicle`; both end in ShowVehicles, which activates one vehicle and refreshes what
 * depends on it. A locked vehicle can be looked at, but the stored selection then stays on the
 * owned one chosen before. Buying runs from SelectOrBuy through PurchaseVehicle to the vehicle's
 * own lock component.
 */
#include "menus/VehiclesController.h"

#include <string>

#include "core/GameObject.h"
#include "core/World.h"
#include "frame/Progress.h"
#include "frame/SoundController.h"
#include "menus/RG_RotateAround.h"
#include "menus/VehicleLockController.h"
#include "menus/VehicleSpecifications.h"
#include "ui/Slider.h"
#include "ui/Text.h"

namespace busline {
namespace {
void SetActive(const Ref<GameObject>& object, bool active) {
    if (object) object->SetActive(active);
}

void SetSlider(const Ref<Slider>& slider, float value) {
    if (slider) slider->setValue(value);
}
}  // namespace

void VehiclesController::Awake() {
    if (!Cam) Cam = world().FindObjectOfType<RG_RotateAround>();
}

void VehiclesController::Start() {
    SelectedVehicle = Progress::SelectedVehicle();
    ShowVehicles();
}

void VehiclesController::Click() {
    if (sounds) sounds->ButtonClick();
}

// Stops at the last vehicle instead of wrapping. With three vehicles, presses from index 0 lead to
// 1 and 2; one more press stays at 2 and hides NextBtn. PrevBtn is switched on by each press.
void VehiclesController::NextVehicle() {
    SetActive(PrevBtn, true);
    Click();
    if (SelectedVehicle < static_cast<int>(Vehicles.size()) - 1) {
        ++SelectedVehicle;
    } else {
        SetActive(NextBtn, false);
    }
    ShowVehicles();
}

// Mirrors NextVehicle: a press at index 1 goes to 0, and a press at 0 stays there and hides
// PrevBtn.
void VehiclesController::PreviousVehicle() {
    SetActive(NextBtn, true);
    Click();
    if (SelectedVehicle < 1) {
        SetActive(PrevBtn, false);
    } else {
        --SelectedVehicle;
    }
    ShowVehicles();
}

// Walks the whole list so that the vehicles other than the selected one are switched off. If the
// index is out of range or its slot is empty, no vehicle is shown, and the panel, bars and camera
// target keep what they had.
void VehiclesController::ShowVehicles() {
    for (std::size_t i = 0; i < Vehicles.size(); ++i) {
        if (!Vehicles[i]) continue;
        const int index = static_cast<int>(i);
        if (index != SelectedVehicle) {
            Vehicles[i]->SetActive(false);
            continue;
        }
        VehiclesLockController(index);
        Vehicles[i]->SetActive(true);
        VehicleSpecifications(index);
        if (Cam) Cam->target = &Vehicles[i]->transform();
        if (VehicleName) VehicleName->text = Vehicles[i]->name();
    }
}

// Gives null for an index out of range or an empty slot, so callers test the result and need no
// range check of their own.
VehicleLockController* VehiclesController::LockOf(int i) const {
    if (i < 0 || i >= static_cast<int>(Vehicles.size()) || !Vehicles[i]) return nullptr;
    return Vehicles[i]->GetComponent<VehicleLockController>();
}

void VehiclesController::VehiclesLockController(int i) {
    const VehicleLockController* lock = LockOf(i);
    if (!lock) return;
    SetActive(LockIcon, lock->islocked);
    SetActive(CarMenu, !lock->islocked);
    SetActive(PurchaseButton, lock->islocked);
    if (VehiclePrice) VehiclePrice->text = lock->islocked ? "Buy $" + std::to_string(lock->price) : "Select";
    // Only an unlocked vehicle becomes the stored choice. The value written is `SelectedVehicle`,
    // not `i`, so callers must pass the selected index, as ShowVehicles and PurchaseVehicle do.
    if (!lock->islocked) Progress::SetSelectedVehicle(SelectedVehicle);
}

void VehiclesController::VehicleSpecifications(int i) {
    if (i < 0 || i >= static_cast<int>(Vehicles.size()) || !Vehicles[i]) return;
    // The `busline::` prefix is needed because inside this class the plain name means the method,
    // which hides the component type.
    const auto* specs = Vehicles[i]->GetComponent<busline::VehicleSpecifications>();
    if (!specs) return;
    SetSlider(SpeedPower, specs->speedPower);
    SetSlider(BrakesPower, specs->BrakesPower);
    SetSlider(HandlingPower, specs->HandlingPower);
}

// An unlocked vehicle gets only the click sound here, since showing it has already stored it as
// the selection.
void VehiclesController::SelectOrBuy() {
    Click();
    const VehicleLockController* lock = LockOf(SelectedVehicle);
    if (lock && lock->islocked) PurchaseVehicle();
}

void VehiclesController::PurchaseVehicle() {
    VehicleLockController* lock = LockOf(SelectedVehicle);
    if (!lock) return;
    SetActive(BlackOut, true);
    // A balance equal to the price is enough.
    if (Progress::TotalCoins() < lock->price) {
        SetActive(NotEnoughCoinsDialog, true);
        return;
    }
    lock->Purchase();
    // Purchase has cleared `islocked`, so this pass hides the lock icon and buy button, changes
    // the price text to "Select" and stores the bought vehicle as the selection.
    VehiclesLockController(SelectedVehicle);
}

void VehiclesController::Ok_NotEnoughCoins() {
    Click();
    SetActive(NotEnoughCoinsDialog, false);
}

void VehiclesController::Describe(TypeBuilder<VehiclesController>& t) {
    t.Field("Vehicles", &VehiclesController::Vehicles)
        .Field("LockIcon", &VehiclesController::LockIcon)
        .Field("VehiclePrice", &VehiclesController::VehiclePrice)
        .Field("CarMenu", &VehiclesController::CarMenu)
        .Field("PurchaseButton", &VehiclesController::PurchaseButton)
        .Field("NotEnoughCoinsDialog", &VehiclesController::NotEnoughCoinsDialog)
        .Field("BlackOut", &VehiclesController::BlackOut)
        .Field("SelectedVehicle", &VehiclesController::SelectedVehicle)
        .Field("SpeedPower", &VehiclesController::SpeedPower)
        .Field("BrakesPower", &VehiclesController::BrakesPower)
        .Field("HandlingPower", &VehiclesController::HandlingPower)
        .Field("Cam", &VehiclesController::Cam)
        .Field("NextBtn", &VehiclesController::NextBtn)
        .Field("PrevBtn", &VehiclesController::PrevBtn)
        .Field("sounds", &VehiclesController::sounds)
        .Field("VehicleName", &VehiclesController::VehicleName)
        .Op("NextVehicle", &VehiclesController::NextVehicle)
        .Op("PreviousVehicle", &VehiclesController::PreviousVehicle)
        .Op("ShowVehicles", &VehiclesController::ShowVehicles)
        .Op("VehiclesLockController", &VehiclesController::VehiclesLockController)
        .Op("VehicleSpecifications", &VehiclesController::VehicleSpecifications)
        .Op("SelectOrBuy", &VehiclesController::SelectOrBuy)
        .Op("PurchaseVehicle", &VehiclesController::PurchaseVehicle)
        .Op("Ok_NotEnoughCoins", &VehiclesController::Ok_NotEnoughCoins);
}

}  // namespace busline
