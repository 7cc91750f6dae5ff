#pragma once
#include "core/Component.h"
#include "core/TypeRegistry.h"

namespace busline {

class CarController;

// The dashboard's drive/reverse lever: shows the handle of the chosen gear and
// sets the vehicle's gear selector.
class GearButton : public Component {
public:
    Ref<GameObject> forwardHandle;
    Ref<GameObject> reverseHandle;
    Ref<CarController> vehicle;

    void SetForward();
    void SetReverse();
    void Toggle();
    bool reverse() const { return reverse_; }

    void Start() override { Apply(); }
    static void Describe(TypeBuilder<GearButton>& t);

private:
    void Apply();
    bool reverse_ = false;
};

}  // namespace busline
