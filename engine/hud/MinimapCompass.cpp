/*
 * Reads the target's facing as a heading, with a fallback of 0.
 */
#include "hud/MinimapCompass.h"

#include "hud/Heading.h"

namespace busline {

float MinimapCompass::heading() const { return target ? HeadingDegrees(target->forward()) : 0.0f; }

}  // namespace busline
