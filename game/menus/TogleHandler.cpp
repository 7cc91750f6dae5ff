/*
 * Polls the toggle in each update and shows one of two objects by its state; without a toggle both
 * objects stay as they are.
 */
#include "menus/TogleHandler.h"

#include "core/GameObject.h"
#include "ui/Toggle.h"

namespace busline {

void TogleHandler::Start() { Tog = gameObject().GetComponent<Toggle>(); }

void TogleHandler::Update() {
    if (!Tog) return;
    const bool on = Tog->isOn();
    if (OnOn) OnOn->SetActive(on);
    if (OnOff) OnOff->SetActive(!on);
}

void TogleHandler::Describe(TypeBuilder<TogleHandler>& t) {
    t.Field("OnOn", &TogleHandler::OnOn).Field("OnOff", &TogleHandler::OnOff).Field("Tog", &TogleHandler::Tog);
}

}  // namespace busline
