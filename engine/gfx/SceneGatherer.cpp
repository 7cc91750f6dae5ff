#include "gfx/SceneGatherer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <initializer_list>

#include "core/Engine.h"
#include "core/GameObject.h"
#include "core/World.h"
#include "gfx/SceneUniforms.h"
#include "gfx/ShadowFrustum.h"
#include "render/Camera.h"
#include "render/Light.h"
#include "render/LightningEffect.h"
#include "render/MeshRenderer.h"
#include "render/MeshStore.h"
#include "render/QualitySettings.h"
#include "render/RainEffect.h"
#include "render/RenderSettings.h"
#include "render/RenderWorld.h"
#include "sky/Sky.h"

namespace busline {
namespace {
// Clear days run the Sky's peak sun at 0.7 and more; weather dims it below.
constexpr float kClearSunIntensity = 0.6f;

// The Sky's sun was tuned for light added up in display values; added in
// linear light it needs a little more to stand out from the sky's ambient,
// or shadows come out faint.
constexpr float kSkySunScale = 1.25f;

// Linear light of a moonlit night, and the least ambient a night gets.
constexpr Vec3 kMoonlight{0.06f, 0.075f, 0.12f};
constexpr Vec3 kNightAmbientFloor{0.006f, 0.008f, 0.014f};

float SmoothStep(float edge0, float edge1, float x) {
    const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

Vec3 Rgb(const Color& c) { return {c.r, c.g, c.b}; }
Vec3 Linear(const Color& c) { return LinearColor(Rgb(c)); }

// Frustum planes (inward normals) of a view-projection matrix.
std::array<Vec4, 6> FrustumPlanes(const Mat4& m) {
    const Mat4 t = glm::transpose(m);
    std::array<Vec4, 6> planes{t[3] + t[0], t[3] - t[0], t[3] + t[1], t[3] - t[1], t[3] + t[2], t[3] - t[2]};
    for (auto& p : planes) p /= glm::length(Vec3(p));
    return planes;
}

bool SphereVisible(const std::array<Vec4, 6>& planes, Vec3 center, float radius) {
    return std::all_of(planes.begin(), planes.end(), [&](const Vec4& p) { return glm::dot(Vec3(p), center) + p.w >= -radius; });
}

// False only when the whole box lies outside one plane: a box round spheres
// passes wherever one of them does.
bool BoxVisible(const std::array<Vec4, 6>& planes, Vec3 min, Vec3 max) {
    const Vec3 center = (min + max) * 0.5f, half = (max - min) * 0.5f;
    return std::all_of(planes.begin(), planes.end(), [&](const Vec4& p) {
        return glm::dot(Vec3(p), center) + p.w >= -glm::dot(glm::abs(Vec3(p)), half);
    });
}

int FogModeOf(const RenderSettings& s) {
    if (!s.fog) return 0;
    switch (s.fogMode) {
        case FogMode::Linear: return 1;
        case FogMode::Exponential: return 2;
        case FogMode::ExponentialSquared: return 3;
    }
    return 0;
}

// Weather greys a colour toward its own brightness, a little darker.
Vec3 Greyed(const Vec3& c, float overcast) {
    const float grey = glm::dot(c, Vec3(0.3f, 0.55f, 0.15f));
    return glm::mix(c, Vec3(grey * 0.8f), overcast * 0.85f);
}

float Wrapped(double travelled, float period) {
    return period > 0.0f ? static_cast<float>(std::fmod(travelled, static_cast<double>(period))) : 0.0f;
}

RainView RainOf(const RainEffect& rain, double time, float qualityShare) {
    const float intensity = std::clamp(rain.intensity, 0.0f, 1.0f);
    RainView r;
    r.active = true;
    r.drops = static_cast<int>(std::lround(float(RainView::kMaxDrops) * intensity * std::clamp(qualityShare, 0.0f, 1.0f)));
    r.radius = std::max(rain.radius, 1.0f);
    r.height = std::max(rain.height, 1.0f);
    r.streakLength = std::max(rain.streakLength, 0.0f);
    r.velocity = rain.dropVelocity();
    r.color = rain.color;
    r.color.a *= 0.5f + 0.5f * intensity;
    const Vec3 v = r.velocity;
    r.travel = {Wrapped(v.x * time, 2.0f * r.radius), Wrapped(v.y * time, r.height), Wrapped(v.z * time, 2.0f * r.radius)};
    return r;
}

// Only what stands in the column of sunlight through the covered sphere can
// shade it; the corners of the square shadow box are left out.
bool CastsIntoView(const SunShadow& shadow, const Vec3& towardSun, Vec3 center, float radius) {
    const Vec3 d = center - shadow.center;
    const Vec3 across = d - towardSun * glm::dot(d, towardSun);
    const float reach = shadow.radius + radius;
    return glm::dot(across, across) <= reach * reach;
}

// Sun, moon, ambient and fog of the Sky's hour.
void LightFromSky(const Sky& sky, const SkyLighting& lighting, FrameScene& out) {
    out.towardSun = glm::normalize(lighting.towardSun);
    out.sunColor = lighting.sunElevation > 0.0f ? Linear(lighting.sunColor) * (lighting.sunIntensity * kSkySunScale) : Vec3(0.0f);
    // Night keeps enough light to read the street by: a floor under the
    // ambient and a moon opposite the sun.
    out.ambient = glm::max(Linear(lighting.ambientColor), kNightAmbientFloor);
    out.towardMoon = -out.towardSun;
    const float night = 1.0f - SmoothStep(-0.18f, 0.02f, out.towardSun.y);
    out.moonColor = kMoonlight * night * std::clamp(out.towardMoon.y * 4.0f, 0.0f, 1.0f);
    out.fogColor = Linear(lighting.fogColor);
    // A peak sun dimmed below a clear day's is the weather's doing: cloud it over.
    out.overcast = std::clamp((kClearSunIntensity - sky.sunIntensity) / 0.4f, 0.0f, 1.0f);
}

// A well-spread 64-bit mix of four numbers (splitmix64 steps).
std::uint64_t Mixed(std::uint64_t a, std::uint64_t b, std::uint64_t c, std::uint64_t d) {
    std::uint64_t h = 0x9e3779b97f4a7c15ull;
    for (const std::uint64_t v : {a, b, c, d}) {
        h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
        h ^= h >> 30;
        h *= 0xbf58476d1ce4e5b9ull;
        h ^= h >> 27;
        h *= 0x94d049bb133111ebull;
        h ^= h >> 31;
    }
    return h;
}

template <class T>
const T* FirstActive(const World& world) {
    for (const T* t : world.FindObjectsOfType<T>()) {
        if (t->enabled()) return t;
    }
    return nullptr;
}
}  // namespace

Camera* SceneGatherer::ChooseCamera(Engine& engine) {
    Camera* first = nullptr;
    for (const Ref<Camera>& ref : RenderWorld::Of(engine).Cameras()) {
        Camera* c = ref.get();
        if (c->gameObject().CompareTag("MainCamera")) return c;
        if (!first) first = c;
    }
    return first;
}

void SceneGatherer::Gather(Engine& engine, Vec2 viewportSize, FrameScene& out) {
    out.lights.clear();
    out.opaque.clear();
    out.transparent.clear();
    out.casters.clear();
    out.settledCasters.clear();
    out.shadow = {};
    Camera* camera = ChooseCamera(engine);
    out.hasCamera = camera != nullptr;
    const float aspect = viewportSize.y > 0.0f ? viewportSize.x / viewportSize.y : 1.0f;
    if (camera) {
        out.view = camera->worldToCameraMatrix();
        out.projection = camera->projectionMatrix(aspect);
        out.cameraPosition = camera->transform().position();
        out.drawSky = camera->clearFlags == CameraClearFlags::Skybox;
        out.clearColor = camera->backgroundColor;
    }
    const bool sunCasts = GatherLighting(engine, out);
    GatherWeather(engine, out);
    GatherLights(engine, out);
    if (!camera) return;
    if (sunCasts) FitShadow(engine, *camera, aspect, out);
    GatherRenderers(engine, out);
}

bool SceneGatherer::GatherLighting(Engine& engine, FrameScene& out) {
    RenderSettings& settings = RenderSettings::Of(engine);
    out.fogMode = FogModeOf(settings);
    out.fogParams = {settings.fogDensity, settings.fogStartDistance, settings.fogEndDistance};
    out.fogColor = Linear(settings.fogColor);
    out.ambient = Linear(settings.ambientLight);
    out.skyRotation = settings.skyboxMaterial(engine).GetFloat("_Rotation");
    out.overcast = 0.0f;
    out.moonColor = Vec3(0.0f);

    const Sky* sky = FirstActive<Sky>(engine.world());
    const SkyLighting lighting = sky ? sky->lighting() : EvaluateSky(12.0f);
    out.skyTop = Linear(lighting.skyTopColor);
    out.skyHorizon = Linear(lighting.skyHorizonColor);
    if (sky) {
        LightFromSky(*sky, lighting, out);
        return true;
    }
    out.sunColor = Vec3(0.0f);
    for (const Ref<Light>& ref : RenderWorld::Of(engine).Lights()) {
        const Light* light = ref.get();
        if (!light || light->type != LightType::Directional) continue;
        // A light shines along its +Z; the shader wants the way back to it.
        out.towardSun = -glm::normalize(light->transform().forward());
        out.sunColor = Linear(light->color) * light->intensity;
        return light->shadows;
    }
    return false;
}

void SceneGatherer::GatherWeather(Engine& engine, FrameScene& out) {
    RenderWorld& renderWorld = RenderWorld::Of(engine);
    out.rain = {};
    out.wetness = 0.0f;
    const RainEffect* rain = renderWorld.Rains().empty() ? nullptr : renderWorld.Rains().front().get();
    if (rain && rain->intensity > 0.0f && out.hasCamera) {
        out.rain = RainOf(*rain, engine.clock().time(), QualitySettings::Of(engine).rainDensity());
        out.wetness = std::clamp(rain->intensity, 0.0f, 1.0f);
        out.overcast = std::max(out.overcast, 0.7f * out.wetness);
    }
    out.skyTop = Greyed(out.skyTop, out.overcast);
    out.skyHorizon = Greyed(out.skyHorizon, out.overcast);
    out.fogColor = Greyed(out.fogColor, out.overcast);
    out.cloudCover = 0.3f + 0.7f * out.overcast;
    out.moonColor *= 1.0f - 0.8f * out.overcast;

    out.flash = Vec3(0.0f);
    for (const Ref<LightningEffect>& ref : renderWorld.Bolts()) {
        const LightningEffect* bolt = ref.get();
        const float level = bolt->flashLevel();  // zero unless active, enabled and lit
        if (level > 0.0f) out.flash = glm::max(out.flash, Linear(bolt->color) * bolt->brightness * level);
    }
    // The sky lights faces looking up more than the ground bounces back at
    // faces looking down; on a side face they average to the authored ambient.
    out.ambientSky = out.ambient * 1.2f + out.flash;
    out.ambientGround = out.ambient * Vec3(0.8f, 0.76f, 0.68f) + out.flash * 0.4f;
}

void SceneGatherer::GatherLights(Engine& engine, FrameScene& out) {
    const std::array<Vec4, 6> planes = FrustumPlanes(out.projection * out.view);
    for (const Ref<Light>& ref : RenderWorld::Of(engine).Lights()) {
        const Light* light = ref.get();
        if (!light || light->type == LightType::Directional || light->intensity <= 0.0f) continue;
        SceneLight l;
        l.position = light->transform().position();
        l.color = Linear(light->color) * light->intensity;
        l.range = std::max(light->range, 0.01f);
        // A light whose reach is out of view lights nothing on screen.
        if (out.hasCamera && !SphereVisible(planes, l.position, l.range)) continue;
        if (light->type == LightType::Spot) {
            l.direction = glm::normalize(light->transform().forward());
            l.cosHalfAngle = std::cos(glm::radians(std::clamp(light->spotAngle, 1.0f, 179.0f) * 0.5f));
        }
        out.lights.push_back(l);
    }
    // The lights whose reach comes nearest the camera matter most: a long
    // headlight beam ahead beats a small lamp close by.
    const Vec3 eye = out.cameraPosition;
    auto gap = [&](const SceneLight& l) { return glm::distance(l.position, eye) - l.range; };
    const auto keep = std::min<std::size_t>(kMaxLights, static_cast<std::size_t>(std::max(QualitySettings::Of(engine).pixelLightCount(), 0)));
    if (out.lights.size() > keep) {
        std::partial_sort(out.lights.begin(), out.lights.begin() + static_cast<std::ptrdiff_t>(keep), out.lights.end(),
                          [&](const SceneLight& a, const SceneLight& b) { return gap(a) < gap(b); });
        out.lights.resize(keep);
    }
}

void SceneGatherer::FitShadow(Engine& engine, const Camera& camera, float aspect, FrameScene& out) {
    const QualitySettings& quality = QualitySettings::Of(engine);
    SunShadow& shadow = out.shadow;
    if (quality.shadows() == ShadowQuality::Disable || quality.shadowResolution() <= 0 || quality.shadowDistance() <= 0.0f) return;
    shadow.resolution = quality.shadowResolution();
    // No sun, or one on the horizon: nothing worth a shadow pass.
    if (out.towardSun.y < 0.02f || glm::dot(out.sunColor, Vec3(1.0f)) < 0.003f) return;
    shadow.enabled = true;
    shadow.soft = quality.softShadows();
    shadow.distance = std::min(quality.shadowDistance(), camera.farClipPlane);
    const ShadowFrustum::Lens lens{out.cameraPosition, camera.transform().forward(), camera.fieldOfView, aspect};
    const ShadowFrustum fit = ShadowFrustum::Fit(lens, out.towardSun, shadow.distance, shadow.resolution);
    shadow.viewProjection = fit.viewProjection;
    shadow.texelSize = fit.texelSize;
    shadow.center = fit.center;
    shadow.radius = fit.radius;
}

void SceneGatherer::GatherRenderers(Engine& engine, FrameScene& out) {
    RendererCull cull{FrustumPlanes(out.projection * out.view), FrustumPlanes(out.shadow.viewProjection), 0};
    RenderWorld& renderWorld = RenderWorld::Of(engine);
    renderWorld.BeginFrame();
    for (const RenderWorld::Drawable& d : renderWorld.Moving()) AddRenderer(renderWorld, d, cull, out);
    for (RenderWorld::Cell& cell : renderWorld.Cells()) {
        const bool seen = BoxVisible(cull.view, cell.min, cell.max);
        if (!seen && !(out.shadow.enabled && BoxVisible(cull.shadow, cell.min, cell.max))) continue;
        for (RenderWorld::Drawable& d : cell.drawables) {
            if (const MeshRenderer* r = d.renderer.get(); r && r->mesh != d.mesh) renderWorld.Restate(cell, d);
            AddRenderer(renderWorld, d, cull, out);
        }
    }
    std::sort(out.transparent.begin(), out.transparent.end(), [](const DrawItem& a, const DrawItem& b) { return a.distance > b.distance; });
    out.shadow.settledKey = Mixed(cull.settledKey, out.settledCasters.size(), 0, 0);
}

void SceneGatherer::AddRenderer(const RenderWorld& renderWorld, const RenderWorld::Drawable& d, RendererCull& cull, FrameScene& out) {
    const MeshRenderer* r = d.renderer.get();
    if (!r) return;
    const Material& material = r->currentMaterial();
    if (material.shader == "Skybox") return;
    const Mat4& model = d.model;
    const Vec3 center = d.center;
    const float radius = d.radius;
    const bool transparent = material.shader == "Transparent" || material.color.a < 0.999f;
    if (out.shadow.enabled && r->castShadows && !transparent && SphereVisible(cull.shadow, center, radius) &&
        CastsIntoView(out.shadow, out.towardSun, center, radius)) {
        if (renderWorld.Settled(d)) {
            out.settledCasters.push_back({&r->mesh, d.meshId, model});
            // Summed, so the order the renderers are kept in does not matter.
            cull.settledKey += Mixed(reinterpret_cast<std::uintptr_t>(r), d.version, d.meshGeneration, d.meshId);
        } else {
            out.casters.push_back({&r->mesh, d.meshId, model});
        }
    }
    if (!SphereVisible(cull.view, center, radius)) return;
    DrawItem item;
    item.model = model;
    item.normalMatrix = d.normalMatrix;
    item.mesh = &r->mesh;
    item.meshId = d.meshId;
    item.color = material.color;
    item.emission = Linear(material.emissionColor);
    item.unlit = material.shader == "Unlit";
    item.transparent = transparent;
    item.receiveShadows = r->receiveShadows;
    item.distance = glm::distance(center, out.cameraPosition);
    (item.transparent ? out.transparent : out.opaque).push_back(item);
}

}  // namespace busline
