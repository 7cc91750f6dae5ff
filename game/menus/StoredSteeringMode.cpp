/*
 * Reads the stored controls mode once on waking and hands it to SteeringModes::Apply.
 */
#include "menus/StoredSteeringMode.h"

#include "core/Engine.h"
#include "frame/Progress.h"
#include "menus/SteeringModes.h"

namespace busline {

void StoredSteeringMode::Awake() { SteeringModes::Apply(world().engine(), Progress::Controls()); }

}  // namespace busline
