#include "gfx/SceneGatherer.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "core/Engine.h"
#include "core/GameObject.h"
#include "core/World.h"
#include "render/Camera.h"
#include "render/Light.h"
#include "render/MeshRenderer.h"
#include "render/MeshStore.h"
#include "render/RenderSettings.h"
#include "sky/Sky.h"

namespace busline {
namespace {
Vec3 Rgb(const Color& c) { return {c.r, c.g, c.b}; }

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

// Unit meshes reach at most about 1 m from their origin (trees and limbs).
float BoundingRadius(const Mat4& model) {
    const float sx = glm::length(Vec3(model[0])), sy = glm::length(Vec3(model[1])), sz = glm::length(Vec3(model[2]));
    return 1.05f * std::max({sx, sy, sz});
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
}  // namespace

Camera* SceneGatherer::ChooseCamera(const World& world) {
    if (Camera* main = Camera::Main(world)) return main;
    for (Camera* c : world.FindObjectsOfType<Camera>()) {
        if (c->enabled()) return c;
    }
    return nullptr;
}

void SceneGatherer::Gather(Engine& engine, Vec2 viewportSize, FrameScene& out) {
    out.lights.clear();
    out.opaque.clear();
    out.transparent.clear();
    const World& world = engine.world();
    Camera* camera = ChooseCamera(world);
    out.hasCamera = camera != nullptr;
    if (camera) {
        const float aspect = viewportSize.y > 0.0f ? viewportSize.x / viewportSize.y : 1.0f;
        out.view = camera->worldToCameraMatrix();
        out.projection = camera->projectionMatrix(aspect);
        out.cameraPosition = camera->transform().position();
        out.drawSky = camera->clearFlags == CameraClearFlags::Skybox;
        out.clearColor = camera->backgroundColor;
    }
    GatherLighting(engine, out);
    GatherLights(world, out);
    if (camera) GatherRenderers(engine, out);
}

void SceneGatherer::GatherLighting(Engine& engine, FrameScene& out) {
    const RenderSettings& settings = RenderSettings::Of(engine);
    out.fogMode = FogModeOf(settings);
    out.fogParams = {settings.fogDensity, settings.fogStartDistance, settings.fogEndDistance};
    out.fogColor = Rgb(settings.fogColor);
    out.ambient = Rgb(settings.ambientLight);

    const Sky* sky = engine.world().FindObjectOfType<Sky>();
    if (sky && !sky->enabled()) sky = nullptr;
    const SkyLighting lighting = sky ? sky->lighting() : EvaluateSky(12.0f);
    out.skyTop = Rgb(lighting.skyTopColor);
    out.skyHorizon = Rgb(lighting.skyHorizonColor);
    if (sky) {
        out.towardSun = glm::normalize(lighting.towardSun);
        out.sunColor = lighting.sunElevation > 0.0f ? Rgb(lighting.sunColor) * lighting.sunIntensity : Vec3(0.0f);
        out.ambient = Rgb(lighting.ambientColor);
        out.fogColor = Rgb(lighting.fogColor);
        return;
    }
    out.sunColor = Vec3(0.0f);
    for (const Light* light : engine.world().FindObjectsOfType<Light>()) {
        if (!light->enabled() || light->type != LightType::Directional) continue;
        // A light shines along its +Z; the shader wants the way back to it.
        out.towardSun = -glm::normalize(light->transform().forward());
        out.sunColor = Rgb(light->color) * light->intensity;
        return;
    }
}

void SceneGatherer::GatherLights(const World& world, FrameScene& out) {
    for (const Light* light : world.FindObjectsOfType<Light>()) {
        if (!light->enabled() || light->type == LightType::Directional || light->intensity <= 0.0f) continue;
        SceneLight l;
        l.position = light->transform().position();
        l.color = Rgb(light->color) * light->intensity;
        l.range = std::max(light->range, 0.01f);
        if (light->type == LightType::Spot) {
            l.direction = glm::normalize(light->transform().forward());
            l.cosHalfAngle = std::cos(glm::radians(std::clamp(light->spotAngle, 1.0f, 179.0f) * 0.5f));
        }
        out.lights.push_back(l);
    }
    const Vec3 eye = out.cameraPosition;
    auto nearer = [&](const SceneLight& a, const SceneLight& b) { return glm::distance(a.position, eye) < glm::distance(b.position, eye); };
    if (out.lights.size() > kMaxLights) {
        std::partial_sort(out.lights.begin(), out.lights.begin() + kMaxLights, out.lights.end(), nearer);
        out.lights.resize(kMaxLights);
    }
}

void SceneGatherer::GatherRenderers(Engine& engine, FrameScene& out) {
    const auto planes = FrustumPlanes(out.projection * out.view);
    const MeshStore* store = engine.system<MeshStore>();
    for (const MeshRenderer* r : engine.world().FindObjectsOfType<MeshRenderer>()) {
        if (!r->enabled()) continue;
        const Material& material = r->currentMaterial();
        if (material.shader == "Skybox") continue;
        DrawItem item;
        item.model = r->transform().localToWorldMatrix();
        Vec3 center = Vec3(item.model[3]);
        float radius = BoundingRadius(item.model);
        if (const MeshStore::Entry* made = store ? store->Find(r->mesh) : nullptr) {
            center = Vec3(item.model * Vec4(made->boundsCenter, 1.0f));
            radius *= made->boundsRadius;
        }
        if (!SphereVisible(planes, center, radius)) continue;
        item.mesh = &r->mesh;
        item.color = material.color;
        item.emission = Rgb(material.emissionColor);
        item.unlit = material.shader == "Unlit";
        item.transparent = material.shader == "Transparent" || material.color.a < 0.999f;
        item.distance = glm::distance(center, out.cameraPosition);
        (item.transparent ? out.transparent : out.opaque).push_back(item);
    }
    std::sort(out.transparent.begin(), out.transparent.end(), [](const DrawItem& a, const DrawItem& b) { return a.distance > b.distance; });
}

}  // namespace busline
