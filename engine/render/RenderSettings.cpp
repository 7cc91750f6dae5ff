/*
 * Computes fog visibility, loads the scene's look from a settings file and manages a private copy
 * of the sky material. That copy is tied to the name it was loaded from, so changing `skybox`
 * takes effect at the next skyboxMaterial call, and Load discards it outright.
 */
#include "render/RenderSettings.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "core/AssetDatabase.h"
#include "core/Engine.h"

namespace busline {

float RenderSettings::FogFactor(float distance) const {
    if (!fog) return 1.0f;
    const float d = std::max(distance, 0.0f);
    switch (fogMode) {
        case FogMode::Linear:
            // An empty or reversed range becomes a hard edge at the start distance, which also
            // avoids dividing by zero.
            if (fogEndDistance <= fogStartDistance) return d < fogStartDistance ? 1.0f : 0.0f;
            // With start 0 and end 300, a surface at 75 m keeps 225 / 300 = 0.75 of its colour.
            return std::clamp((fogEndDistance - d) / (fogEndDistance - fogStartDistance), 0.0f, 1.0f);
        case FogMode::Exponential: return std::exp(-fogDensity * d);
        // At density 0.01 and 100 m the product is 1, leaving about 0.37; nearer than that it
        // fades less than plain exponential, farther away more.
        case FogMode::ExponentialSquared: return std::exp(-(fogDensity * d) * (fogDensity * d));
    }
    return 1.0f;
}

RenderSettings& RenderSettings::Of(Engine& engine) {
    if (RenderSettings* s = engine.system<RenderSettings>()) return *s;
    return engine.AddSystem(std::make_unique<RenderSettings>());
}

Material& RenderSettings::skyboxMaterial(Engine& engine) {
    if (skyboxMaterial_ && skyboxMaterialName_ == skybox) return *skyboxMaterial_;
    // Recorded before loading, so a name that fails is logged once and the fallback is kept,
    // instead of retrying on every call.
    skyboxMaterialName_ = skybox;
    try {
        skyboxMaterial_ = *Material::LoadAsset(engine.assets(), skybox);
    } catch (const LoadError& e) {
        engine.log().Error(std::string("RenderSettings: sky backdrop: ") + e.what());
        skyboxMaterial_ = *Material::LoadAsset(engine.assets(), "builtin:skybox");
    }
    return *skyboxMaterial_;
}

void RenderSettings::Load(Engine& engine, const std::string& name) {
    // Assigned only once the whole file has loaded.
    const RenderSettings loaded = *engine.assets().LoadSettings<RenderSettings>(name);
    *this = loaded;
    // Drops edits such as a turned sky even when the loaded name is the same as before.
    skyboxMaterial_.reset();
}

void RenderSettings::Describe(RecordBuilder<RenderSettings>& r) {
    r.Field("fog", &RenderSettings::fog)
        .Field("fogColor", &RenderSettings::fogColor)
        .Field("fogMode", &RenderSettings::fogMode)
        .Field("fogDensity", &RenderSettings::fogDensity)
        .Field("fogStartDistance", &RenderSettings::fogStartDistance)
        .Field("fogEndDistance", &RenderSettings::fogEndDistance)
        .Field("ambientLight", &RenderSettings::ambientLight)
        .Field("skybox", &RenderSettings::skybox);
}

}  // namespace busline
