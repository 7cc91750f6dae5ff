/*
 * Copies the two authored pacing values into engine-wide settings at start; later edits to these
 * fields are not picked up.
 */
#include "frame/FrameRate.h"

#include "core/Engine.h"

namespace busline {

void FrameRate::Start() {
    Engine& engine = world().engine();
    engine.vSyncCount = static_cast<int>(vSync);
    engine.targetFrameRate = TargetFrameRate;
}

void FrameRate::Describe(TypeBuilder<FrameRate>& t) {
    t.Field("vSync", &FrameRate::vSync).Field("TargetFrameRate", &FrameRate::TargetFrameRate);
}

}  // namespace busline
