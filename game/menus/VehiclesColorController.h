#pragma once
#include <vector>

#include "core/Component.h"
#include "core/Math.h"
#include "core/Ref.h"
#include "core/TypeRegistry.h"

namespace busline {

class GameObject;
class Image;
class MeshRenderer;
class Slider;
class Text;
class VehiclesController;

// The paint shop of the showroom: three sliders preview a colour live on the
// selected bus's body; buying it costs `colorPrice` coins and stores it for
// that bus, which then wears it in the gameplay scene too. Too few coins
// shows the showroom's not-enough-coins dialog and stores nothing.
class VehiclesColorController : public Component {
public:
    Ref<GameObject> ColorPicker;
    // Hidden while the picker is open (the showroom's card and arrows).
    std::vector<Ref<GameObject>> VehicleSelectionMenu;
    Ref<Slider> redSlider;
    Ref<Slider> greenSlider;
    Ref<Slider> blueSlider;
    Color vehicleColor{1.0f, 1.0f, 1.0f, 1.0f};
    int colorPrice = 300;
    Ref<Text> ColorPriceText;
    Ref<Image> ColorSwatch;  // optional: the colour as a patch
    bool colorChange = false;
    Ref<VehiclesController> vehicleController;

    void Awake() override;
    void Start() override;
    void Update() override;

    void BodyColor();
    void BuyColor();
    void PurchaseColor();
    void Back();
    void SetDefaultColors();
    void GetColorsData(int index);
    void SetCarColor(int index);

    static void Describe(TypeBuilder<VehiclesColorController>& t);

private:
    int vehicleCount() const { return static_cast<int>(bodies_.size()); }

    // Each showroom bus's body renderers, found once.
    std::vector<std::vector<MeshRenderer*>> bodies_;
};

}  // namespace busline
