/*
 * Finds the engine's shared settings, adding them with default values on first request.
 */
#include "hud/SteeringSettings.h"

#include <memory>

#include "core/Engine.h"

namespace busline {

SteeringSettings& SteeringSettings::Of(Engine& engine) {
    if (auto* s = engine.system<SteeringSettings>()) return *s;
    return engine.AddSystem(std::make_unique<SteeringSettings>());
}

}  // namespace busline
