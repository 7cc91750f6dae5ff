#pragma once
#include <vector>

#include "core/Component.h"
#include "core/TypeRegistry.h"

namespace busline {

class Toggle;

// Makes its toggles (those whose `group` points here) behave as radio buttons.
class ToggleGroup : public Component {
public:
    bool allowSwitchOff = false;

    std::vector<Toggle*> Toggles() const;
    bool AnyTogglesOn() const;
    void SwitchOthersOff(const Toggle& keep);
    void SetAllTogglesOff();

    static void Describe(TypeBuilder<ToggleGroup>& t);
};

}  // namespace busline
