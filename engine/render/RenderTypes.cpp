/*
 * Connects the render module to the engine: one function registers its component types under their
 * names, the other creates the engine-wide state up front.
 */
#include "render/RenderTypes.h"

#include "core/TypeRegistry.h"
#include "render/Camera.h"
#include "render/Light.h"
#include "render/LightningEffect.h"
#include "render/MeshRenderer.h"
#include "render/QualitySettings.h"
#include "render/RainEffect.h"
#include "render/RenderSettings.h"
#include "render/Screen.h"

namespace busline {

void RegisterRenderTypes(TypeRegistry& types) {
    types.Add<Camera>("Camera");
    types.Add<Light>("Light");
    types.Add<MeshRenderer>("MeshRenderer");
    types.Add<RainEffect>("RainEffect");
    types.Add<LightningEffect>("LightningEffect");
}

void InstallRenderState(Engine& engine) {
    // Of is called here for its side effect of adding a system that is absent; the returned
    // references are not needed.
    RenderSettings::Of(engine);
    QualitySettings::Of(engine);
    Screen::Of(engine);
}

}  // namespace busline
