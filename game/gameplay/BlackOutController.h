#pragma once
#include "core/Component.h"
#include "core/TypeRegistry.h"

namespace busline {

// The black-out overlay: others only show it; its own fade hides it again.
class BlackOutController : public Component {
public:
    void HideBlackOUT();
    static void Describe(TypeBuilder<BlackOutController>& t) { t.Op("HideBlackOUT", &BlackOutController::HideBlackOUT); }
};

}  // namespace busline
