#pragma once
#include "core/Component.h"
#include "core/GameObject.h"
#include "core/Ref.h"
#include "core/TypeRegistry.h"

namespace busline {

// Shows the on-screen steering set of the chosen mode (SteeringSettings)
// and hides the other two; follows a change of mind at once.
class SteeringControlsSwitch : public Component {
public:
    Ref<GameObject> buttons;
    Ref<GameObject> wheel;
    Ref<GameObject> tilt;

    void OnEnable() override { Apply(); }
    void Update() override { Apply(); }

    static void Describe(TypeBuilder<SteeringControlsSwitch>& t) {
        t.Field("buttons", &SteeringControlsSwitch::buttons).Field("wheel", &SteeringControlsSwitch::wheel).Field("tilt", &SteeringControlsSwitch::tilt);
    }

private:
    void Apply();
};

}  // namespace busline
