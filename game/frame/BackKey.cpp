#include "frame/BackKey.h"

#include "core/Engine.h"
#include "hud/InputAxes.h"
#include "ui/UiNavigation.h"

namespace busline {

bool BackKey::WentDown(Engine& engine) {
    // A dialog on top that closed itself on this press has used it.
    if (const auto* navigation = UiNavigation::Find(engine); navigation && navigation->backTaken()) return false;
    return InputAxes::Of(engine).GetButtonDown(kAction);
}

void BackKey::LeaveTo(Engine& engine, const std::string& scene) {
    engine.log().Info("selectionscene Back1 ");
    engine.scenes().LoadScene(scene);
    engine.log().Info("selectionscene Back 2");
}

}  // namespace busline
