/*
 * Previews, sells and stores body colours for the showroom's buses. Awake collects the body
 * renderers and Start then paints the buses from the store, so Awake must have run first.
 * BodyColor opens the picker and sets `colorChange`, which makes Update repaint the selected bus
 * from the sliders until Back clears it. One index serves `Vehicles`, `bodies_` and the stored
 * colours, so reordering the list gives stored colours to other buses.
 */
#include "menus/VehiclesColorController.h"

#include <string>

#include "core/Engine.h"
#include "core/GameObject.h"
#include "core/World.h"
#include "frame/Progress.h"
#include "frame/VehiclePaint.h"
#include "menus/VehiclesController.h"
#include "render/MeshRenderer.h"
#include "frame/StoreTransaction.h"
#include "ui/Image.h"
#include "ui/Slider.h"
#include "ui/Text.h"

namespace busline {
namespace {
void SetActive(const Ref<GameObject>& object, bool active) {
    if (object) object->SetActive(active);
}
float ValueOf(const Ref<Slider>& slider) { return slider ? slider->value() : 0.0f; }
// Fills a slider without raising its change notification, so loading a stored colour is not
// reported as a move of the handle.
void SetValue(const Ref<Slider>& slider, float value) {
    if (slider) slider->SetValueWithoutNotify(value);
}
}  // namespace

void VehiclesColorController::Awake() {
    if (!vehicleController) vehicleController = world().FindObjectOfType<VehiclesController>(true);
    bodies_.clear();
    if (!vehicleController) return;
    // An empty slot gets an empty renderer list instead of being skipped, which keeps `bodies_[v]`
    // on the same bus as `Vehicles[v]`.
    for (const auto& vehicle : vehicleController->Vehicles)
        bodies_.push_back(vehicle ? VehiclePaint::BodyRenderers(*vehicle) : std::vector<MeshRenderer*>{});
}

void VehiclesColorController::Start() {
    if (ColorPriceText) ColorPriceText->text = std::to_string(colorPrice);
    SetDefaultColors();
}

void VehiclesColorController::Update() {
    if (colorChange) SetCarColor(Progress::SelectedVehicle());
}

void VehiclesColorController::SetDefaultColors() {
    for (int v = 0; v < vehicleCount(); ++v) {
        if (VehiclePaint::HasStored(v)) {
            // A colour bought in an earlier run.
            VehiclePaint::Paint(bodies_[static_cast<std::size_t>(v)], VehiclePaint::Stored(v));
            continue;
        }
        // The bus's own paint is its first colour, so a fresh game looks as authored.
        const auto& body = bodies_[static_cast<std::size_t>(v)];
        // The store has to be written first: GetColorsData reads it back into the sliders, and
        // SetCarColor paints from those. A bus without body renderers stores a default Color.
        VehiclePaint::Store(v, body.empty() ? Color{} : body.front()->currentMaterial().color);
        GetColorsData(v);
        SetCarColor(v);
    }
}

void VehiclesColorController::BodyColor() {
    colorChange = true;
    SetActive(ColorPicker, true);
    for (const auto& part : VehicleSelectionMenu) SetActive(part, false);
    // Loads the stored colour before the next Update, which would otherwise paint the bus with
    // whatever the sliders held last.
    GetColorsData(Progress::SelectedVehicle());
}

void VehiclesColorController::BuyColor() {
    // A balance equal to the price is enough.
    if (Progress::TotalCoins() < colorPrice) {
        if (vehicleController) SetActive(vehicleController->NotEnoughCoinsDialog, true);
        return;
    }
    PurchaseColor();
}

// Takes the price without checking the balance; BuyColor does that before calling here.
void VehiclesColorController::PurchaseColor() {
    const int vehicle = Progress::SelectedVehicle();
    // Read before Back runs, because Back reloads the sliders from the store. Alpha is fixed at 1.
    const Color paint{ValueOf(redSlider), ValueOf(greenSlider), ValueOf(blueSlider), 1.0f};
    // The price and the colour are saved together or not at all.
    const bool saved = StoreTransaction::Run([&] {
        // With 1000 coins and a price of 300, a balance of 700 is stored.
        Progress::SetTotalCoins(Progress::SaturatingAdd(Progress::TotalCoins(), -colorPrice));
        VehiclePaint::Store(vehicle, paint);
    });
    if (!saved)
        world().engine().log().Error("paint shop: the paint of vehicle " + std::to_string(vehicle) +
                                     " could not be saved; it lasts for this run only");
    Back();
}

// Serves both as cancel and as the end of a purchase: the sliders are reloaded from the store and
// the bus is repainted from them, so an unbought preview is undone while a colour just saved stays
// on.
void VehiclesColorController::Back() {
    colorChange = false;
    for (const auto& part : VehicleSelectionMenu) SetActive(part, true);
    const int vehicle = Progress::SelectedVehicle();
    GetColorsData(vehicle);
    SetCarColor(vehicle);
    SetActive(ColorPicker, false);
}

void VehiclesColorController::GetColorsData(int index) {
    const Color stored = VehiclePaint::Stored(index);
    SetValue(redSlider, stored.r);
    SetValue(greenSlider, stored.g);
    SetValue(blueSlider, stored.b);
}

void VehiclesColorController::SetCarColor(int index) {
    vehicleColor.r = ValueOf(redSlider);
    vehicleColor.g = ValueOf(greenSlider);
    vehicleColor.b = ValueOf(blueSlider);
    if (ColorSwatch) ColorSwatch->color = Color{vehicleColor.r, vehicleColor.g, vehicleColor.b, 1.0f};
    // The swatch above follows the sliders even when the index names no bus; only the painting is
    // skipped.
    if (index < 0 || index >= vehicleCount()) return;
    VehiclePaint::Paint(bodies_[static_cast<std::size_t>(index)], vehicleColor);
}

void VehiclesColorController::Describe(TypeBuilder<VehiclesColorController>& t) {
    using V = VehiclesColorController;
    t.Field("ColorPicker", &V::ColorPicker)
        .Field("VehicleSelectionMenu", &V::VehicleSelectionMenu)
        .Field("redSlider", &V::redSlider)
        .Field("greenSlider", &V::greenSlider)
        .Field("blueSlider", &V::blueSlider)
        .Field("vehicleColor", &V::vehicleColor)
        .Field("colorPrice", &V::colorPrice)
        .Field("ColorPriceText", &V::ColorPriceText)
        .Field("ColorSwatch", &V::ColorSwatch)
        .Field("vehicleController", &V::vehicleController)
        .Op("BodyColor", &V::BodyColor)
        .Op("BuyColor", &V::BuyColor)
        .Op("PurchaseColor", &V::PurchaseColor)
        .Op("Back", &V::Back)
        .Op("SetDefaultColors", &V::SetDefaultColors)
        .Op("GetColorsData", &V::GetColorsData)
        .Op("SetCarColor", &V::SetCarColor);
}

}  // namespace busline
