/*
 * Holds the lever position in reverse_ and passes it on through Apply, which runs at Start and
 * after every change.
 */
#include "vehicle/GearButton.h"

#include "vehicle/CarController.h"

namespace busline {

void GearButton::SetForward() {
    reverse_ = false;
    Apply();
}

void GearButton::SetReverse() {
    reverse_ = true;
    Apply();
}

void GearButton::Toggle() {
    reverse_ = !reverse_;
    Apply();
}

// Each reference may be empty and is then skipped. The gear is written once per call, not on every
// step, so other code can change it afterwards.
void GearButton::Apply() {
    if (forwardHandle) forwardHandle->SetActive(!reverse_);
    if (reverseHandle) reverseHandle->SetActive(reverse_);
    if (vehicle) vehicle->controls.gear = reverse_ ? -1 : 1;
}

void GearButton::Describe(TypeBuilder<GearButton>& t) {
    t.Field("forwardHandle", &GearButton::forwardHandle)
        .Field("reverseHandle", &GearButton::reverseHandle)
        .Field("vehicle", &GearButton::vehicle)
        .Op("SetForward", &GearButton::SetForward)
        .Op("SetReverse", &GearButton::SetReverse)
        .Op("Toggle", &GearButton::Toggle);
}

}  // namespace busline
