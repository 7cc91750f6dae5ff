#include "avatar/ScreenShotScript.h"

#include "core/Engine.h"
#include "frame/Progress.h"
#include "hud/InputAxes.h"

namespace busline {

void ScreenShotScript::Update() {
    if (InputAxes::Of(world().engine()).GetButtonUp(kCaptureButton)) TakeNext();
}

void ScreenShotScript::TakeNext() {
    // The number advances on every release, saved or not, so a failed
    // capture never overwrites an earlier image.
    const int number = Progress::ImageName() + 1;
    Progress::SetImageName(number);
    const std::string path = FileNameFor(number);
    Log& log = world().engine().log();
    if (!capture) {
        log.Error("ScreenShotScript: no capture set, \"" + path + "\" not saved");
    } else if (!capture(path)) {
        log.Error("ScreenShotScript: could not save \"" + path + "\"");
    }
}

}  // namespace busline
