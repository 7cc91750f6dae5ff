/*
 * Finds a group's toggles by searching the world on each call, so there is no member list to keep
 * up to date.
 */
#include "ui/ToggleGroup.h"

#include "core/World.h"
#include "ui/Toggle.h"

namespace busline {

std::vector<Toggle*> ToggleGroup::Toggles() const {
    std::vector<Toggle*> members;
    for (Toggle* t : world().FindObjectsOfType<Toggle>(true)) {
        if (t->group == this) members.push_back(t);
    }
    return members;
}

bool ToggleGroup::AnyTogglesOn() const {
    for (const Toggle* t : Toggles()) {
        if (t->isOn()) return true;
    }
    return false;
}

void ToggleGroup::SwitchOthersOff(const Toggle& keep) {
    for (Toggle* t : Toggles()) {
        // Switching off never calls back into the group, so this cannot recurse; the bindings of
        // each toggle that was on still run.
        if (t != &keep) t->setIsOn(false);
    }
}

// Ignores allowSwitchOff, which only clicks check.
void ToggleGroup::SetAllTogglesOff() {
    for (Toggle* t : Toggles()) t->setIsOn(false);
}

void ToggleGroup::Describe(TypeBuilder<ToggleGroup>& t) {
    t.Field("allowSwitchOff", &ToggleGroup::allowSwitchOff).Op("SetAllTogglesOff", &ToggleGroup::SetAllTogglesOff);
}

}  // namespace busline
