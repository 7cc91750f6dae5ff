#include "ui/KeyShortcut.h"

#include "core/Engine.h"
#include "core/GameObject.h"
#include "hud/InputAxes.h"
#include "ui/Button.h"
#include "ui/UiNavigation.h"

namespace busline {

void KeyShortcut::OnEnable() { shownFrame_ = world().engine().clock().frameCount(); }

void KeyShortcut::Update() {
    Engine& engine = world().engine();
    if (action.empty() || !InputAxes::Of(engine).GetButtonDown(action)) return;
    // GetButtonDown is a press only: a tap shorter than a frame counts too.
    if (engine.clock().frameCount() == shownFrame_) return;
    if (const auto* navigation = UiNavigation::Find(engine); navigation && !navigation->AcceptsKeys(gameObject())) return;
    if (auto* button = gameObject().GetComponent<Button>()) button->Press();
}

}  // namespace busline
