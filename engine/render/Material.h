#pragma once
#include <map>
#include <memory>
#include <string>

#include "core/Math.h"
#include "core/TypeRegistry.h"

namespace busline {

class AssetDatabase;

// How a surface looks: a colour, a glow and the kind of shader drawing it
// ("Standard", "Unlit", "Transparent", "Skybox"). Loaded assets are shared
// and read-only; a renderer copies one to paint itself alone.
struct Material {
    std::string name;
    Color color{1.0f, 1.0f, 1.0f, 1.0f};
    Color emissionColor{0.0f, 0.0f, 0.0f, 1.0f};
    std::string shader = "Standard";
    // Named shader inputs ("_Rotation" turns the sky backdrop, in degrees).
    std::map<std::string, float> floats;

    float GetFloat(const std::string& property) const {
        auto it = floats.find(property);
        return it == floats.end() ? 0.0f : it->second;
    }
    void SetFloat(const std::string& property, float value) { floats[property] = value; }

    static bool IsKnownShader(const std::string& shader);
    // A built-in ("builtin:default", "builtin:unlit", "builtin:skybox") or
    // assets/materials/<name>.json holding color, emissionColor and shader.
    // Throws LoadError naming the file and field.
    static std::shared_ptr<const Material> LoadAsset(AssetDatabase& assets, const std::string& name);
    // What a renderer without a material draws with.
    static const Material& Default();

    static void Describe(RecordBuilder<Material>& r) {
        r.Field("color", &Material::color).Field("emissionColor", &Material::emissionColor).Field("shader", &Material::shader);
    }
};

}  // namespace busline
