/*
 * Both calls go through SetOpen, so the controls and the padlock change together: open lets the
 * controls take taps and hides the padlock, locked does the reverse.
 */
#include "menus/LevelSelectionButton.h"

#include "core/GameObject.h"
#include "ui/Button.h"
#include "ui/Toggle.h"

namespace busline {

void LevelSelectionButton::UnlockButton() { SetOpen(true); }

void LevelSelectionButton::LockButton() { SetOpen(false); }

void LevelSelectionButton::SetOpen(bool open) {
    if (auto* button = gameObject().GetComponent<Button>()) button->interactable = open;
    if (auto* toggle = gameObject().GetComponent<Toggle>()) toggle->interactable = open;
    // The padlock is optional too; without one the controls are still switched.
    if (Lock) Lock->SetActive(!open);
}

void LevelSelectionButton::Describe(TypeBuilder<LevelSelectionButton>& t) {
    t.Field("Lock", &LevelSelectionButton::Lock)
        .Op("UnlockButton", &LevelSelectionButton::UnlockButton)
        .Op("LockButton", &LevelSelectionButton::LockButton);
}

}  // namespace busline
