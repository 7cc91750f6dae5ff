#pragma once
#include "core/Component.h"
#include "core/TypeRegistry.h"

namespace busline {

// The black-out overlay: others only show it; at the end of its fade it hides
// itself again.
class BlackOutController : public Component {
public:
    float AnimationLength = 1.0f;  // seconds of the fade

    void OnEnable() override { Invoke("HideBlackOUT", AnimationLength); }
    void OnDisable() override { CancelInvoke("HideBlackOUT"); }
    void HideBlackOUT();
    static void Describe(TypeBuilder<BlackOutController>& t) {
        t.Field("AnimationLength", &BlackOutController::AnimationLength).Op("HideBlackOUT", &BlackOutController::HideBlackOUT);
    }
};

}  // namespace busline
