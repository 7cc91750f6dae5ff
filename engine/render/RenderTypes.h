#pragma once

namespace busline {

class Engine;
class TypeRegistry;

// Registers the render component types by their class names.
void RegisterRenderTypes(TypeRegistry& types);
// Adds the engine-wide render state (RenderSettings, QualitySettings, Screen) if absent.
void InstallRenderState(Engine& engine);

}  // namespace busline
