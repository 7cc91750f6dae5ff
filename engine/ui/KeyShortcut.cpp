#include "ui/KeyShortcut.h"

#include "core/Engine.h"
#include "core/GameObject.h"
#include "hud/InputAxes.h"
#include "ui/Button.h"

namespace busline {

void KeyShortcut::Update() {
    if (action.empty() || !InputAxes::Of(world().engine()).GetButtonDown(action)) return;
    if (!InputAxes::Of(world().engine()).GetButton(action)) return;  // a release, not a press
    if (auto* button = gameObject().GetComponent<Button>()) button->Press();
}

}  // namespace busline
