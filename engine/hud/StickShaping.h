#pragma once
#include "core/Math.h"

namespace busline {

// A stick deflection with its length capped at 1 and the dead zone cut out:
// below deadZone it reads 0, above it the rest of the travel maps onto 0..1,
// so the value grows smoothly from the edge of the dead zone.
Vec2 ShapeStick(Vec2 raw, float deadZone);

}  // namespace busline
