/*
 * Registers a light with the engine's RenderWorld while it is enabled, and describes its fields by
 * name for the type registry. SetIntensity is exposed as a named operation besides the plain
 * intensity field.
 */
#include "render/Light.h"

#include "core/Engine.h"
#include "render/RenderWorld.h"

namespace busline {

void Light::OnEnable() { RenderWorld::Of(world().engine()).Add(*this); }
void Light::OnDisable() { RenderWorld::Of(world().engine()).Remove(*this); }

void Light::Describe(TypeBuilder<Light>& t) {
    t.Field("lightType", &Light::type)  // "type" names the component itself in scene files
        .Field("color", &Light::color)
        .Field("intensity", &Light::intensity)
        .Field("range", &Light::range)
        .Field("spotAngle", &Light::spotAngle)
        .Field("shadows", &Light::shadows)
        .Op("SetIntensity", &Light::SetIntensity);
}

}  // namespace busline
