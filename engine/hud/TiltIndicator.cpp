/*
 * Reads the tilt axis each update and negates it, since positive z rotation turns
 * counter-clockwise.
 */
#include "hud/TiltIndicator.h"

#include "core/Engine.h"
#include "hud/InputAxes.h"

namespace busline {

void TiltIndicator::Update() {
    const float tilt = InputAxes::Of(world().engine()).GetAxis(axis);
    Transform& turned = needle ? *needle : transform();
    turned.setLocalEulerAngles({0.0f, 0.0f, -tilt * maxDegrees});
}

}  // namespace busline
