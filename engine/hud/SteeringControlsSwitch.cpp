/*
 * Compares each steering set with the current mode on every update, and calls SetActive only on a
 * difference. Unassigned sets are skipped.
 */
#include "hud/SteeringControlsSwitch.h"

#include "core/Engine.h"
#include "hud/SteeringSettings.h"

namespace busline {
namespace {
void ShowIf(const Ref<GameObject>& set, bool shown) {
    if (set && set->activeSelf() != shown) set->SetActive(shown);
}
}  // namespace

void SteeringControlsSwitch::Apply() {
    const SteeringMode mode = SteeringSettings::Of(world().engine()).mode();
    ShowIf(buttons, mode == SteeringMode::Buttons);
    ShowIf(wheel, mode == SteeringMode::Wheel);
    ShowIf(tilt, mode == SteeringMode::Tilt);
}

}  // namespace busline
