#pragma once
#include <optional>
#include <string>

#include "core/EngineSystem.h"
#include "core/Math.h"
#include "core/TypeRegistry.h"
#include "render/Material.h"

namespace busline {

class Engine;

enum class FogMode { Linear, Exponential, ExponentialSquared };

// Engine-wide look of the scene: fog, ambient light, sky. Scenes and weather
// code change it; the drawing step reads it.
class RenderSettings : public EngineSystem {
public:
    bool fog = false;
    Color fogColor{0.5f, 0.5f, 0.5f, 1.0f};
    FogMode fogMode = FogMode::ExponentialSquared;
    float fogDensity = 0.01f;
    float fogStartDistance = 0.0f;
    float fogEndDistance = 300.0f;
    Color ambientLight{0.21f, 0.23f, 0.26f, 1.0f};
    // A material name, as for AssetRef<Material>.
    std::string skybox = "builtin:skybox";

    // The backdrop material in use: a copy of `skybox` made on first use, so
    // scene code can turn it ("_Rotation") without touching the shared asset.
    // Falls back to the built-in backdrop (logging why) when `skybox` does not load.
    Material& skyboxMaterial(Engine& engine);

    // How much of a surface's colour survives the fog at `distance` (1 none, 0 all fog).
    float FogFactor(float distance) const;

    // The engine's render settings, added on first use.
    static RenderSettings& Of(Engine& engine);
    // Replaces these values with settings/<name>.json (same field names, the
    // defaults above for absent ones or no file); throws LoadError naming the
    // file and field, changing nothing then.
    void Load(Engine& engine, const std::string& name = "RenderSettings");

    static void Describe(RecordBuilder<RenderSettings>& r);

private:
    std::optional<Material> skyboxMaterial_;
    std::string skyboxMaterialName_;
};

}  // namespace busline
