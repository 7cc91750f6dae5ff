#pragma once
// The steering choice lives with the HUD, which shows the matching controls.
#include "hud/SteeringSettings.h"
