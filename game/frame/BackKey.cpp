#include "frame/BackKey.h"

#include "core/Engine.h"
#include "hud/InputAxes.h"

namespace busline {

bool BackKey::WentDown(Engine& engine) { return InputAxes::Of(engine).GetButtonDown(kAction); }

void BackKey::LeaveTo(Engine& engine, const std::string& scene) {
    engine.log().Info("selectionscene Back1 ");
    engine.scenes().LoadScene(scene);
    engine.log().Info("selectionscene Back 2");
}

}  // namespace busline
