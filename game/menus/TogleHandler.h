#pragma once
#include "core/Component.h"
#include "core/Ref.h"
#include "core/TypeRegistry.h"

namespace busline {

class GameObject;
class Toggle;

// The on/off look of the toggle on its object: `OnOn` shows while it is on,
// `OnOff` while it is off (each optional).
class TogleHandler : public Component {
public:
    Ref<GameObject> OnOn;
    Ref<GameObject> OnOff;
    // Found at start.
    Ref<Toggle> Tog;

    void Start() override;
    void Update() override;

    static void Describe(TypeBuilder<TogleHandler>& t);
};

}  // namespace busline
