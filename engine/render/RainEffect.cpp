/*
 * Joins the render world's rain list while enabled and leaves it when disabled, and exposes the
 * rain's settings and the SetIntensity operation to the type registry; nothing is simulated here.
 */
#include "render/RainEffect.h"

#include <algorithm>

#include "core/Engine.h"
#include "render/RenderWorld.h"

namespace busline {

// Out-of-range requests are pulled to the nearest end: 1.5 becomes 1 and -0.2 becomes 0.
void RainEffect::SetIntensity(float value) { intensity = std::clamp(value, 0.0f, 1.0f); }

void RainEffect::OnEnable() { RenderWorld::Of(world().engine()).Add(*this); }
void RainEffect::OnDisable() { RenderWorld::Of(world().engine()).Remove(*this); }

void RainEffect::Describe(TypeBuilder<RainEffect>& t) {
    t.Field("intensity", &RainEffect::intensity)
        .Field("radius", &RainEffect::radius)
        .Field("height", &RainEffect::height)
        .Field("fallSpeed", &RainEffect::fallSpeed)
        .Field("streakLength", &RainEffect::streakLength)
        .Field("wind", &RainEffect::wind)
        .Field("color", &RainEffect::color)
        .Op("SetIntensity", &RainEffect::SetIntensity);
}

}  // namespace busline
