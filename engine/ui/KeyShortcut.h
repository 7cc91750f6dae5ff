#pragma once
#include <string>

#include "core/Component.h"
#include "core/TypeRegistry.h"

namespace busline {

// Presses the button on its object when the bound input action goes down
// ("Door", "Headlights" ...). Works only while the button is shown, so one
// key can serve two buttons that never show together.
class KeyShortcut : public Component {
public:
    std::string action;

    void Update() override;

    static void Describe(TypeBuilder<KeyShortcut>& t) { t.Field("action", &KeyShortcut::action); }
};

}  // namespace busline
