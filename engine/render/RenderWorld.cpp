#include "render/RenderWorld.h"

#include <algorithm>
#include <memory>

#include "core/Engine.h"
#include "core/GameObject.h"
#include "render/Camera.h"
#include "render/Light.h"
#include "render/LightningEffect.h"
#include "render/MeshRenderer.h"
#include "render/MeshStore.h"
#include "render/RainEffect.h"

namespace busline {
namespace {
// Unit meshes reach at most about 1 m from their origin (trees and limbs).
float BoundingRadius(const Mat4& model) {
    const float sx = glm::length(Vec3(model[0])), sy = glm::length(Vec3(model[1])), sz = glm::length(Vec3(model[2]));
    return 1.05f * std::max({sx, sy, sz});
}

template <class T>
void AddTo(std::vector<Ref<T>>& list, T& item) {
    for (const Ref<T>& r : list) {
        if (r.get() == &item) return;
    }
    list.emplace_back(&item);
}
template <class T>
void RemoveFrom(std::vector<Ref<T>>& list, T& item) {
    std::erase_if(list, [&item](const Ref<T>& r) { return !r || r.get() == &item; });
}
template <class T>
const std::vector<Ref<T>>& Live(std::vector<Ref<T>>& list) {
    std::erase_if(list, [](const Ref<T>& r) { return !r; });
    return list;
}
}  // namespace

RenderWorld& RenderWorld::Of(Engine& engine) {
    if (auto* w = engine.system<RenderWorld>()) return *w;
    return engine.AddSystem(std::make_unique<RenderWorld>(engine));
}

void RenderWorld::Add(MeshRenderer& renderer) {
    if (renderer.slot_ >= 0) return;
    renderer.slot_ = static_cast<int>(drawables_.size());
    drawables_.push_back({.renderer = Ref<MeshRenderer>(renderer)});
}

void RenderWorld::Remove(MeshRenderer& renderer) {
    const int slot = renderer.slot_;
    if (slot < 0 || slot >= static_cast<int>(drawables_.size())) return;
    renderer.slot_ = -1;
    // The last one takes the freed place: draw order does not matter.
    if (slot != static_cast<int>(drawables_.size()) - 1) {
        drawables_[static_cast<std::size_t>(slot)] = std::move(drawables_.back());
        if (MeshRenderer* moved = drawables_[static_cast<std::size_t>(slot)].renderer.get()) moved->slot_ = slot;
    }
    drawables_.pop_back();
}

void RenderWorld::Add(Light& light) {
    if (std::find(lights_.begin(), lights_.end(), &light) == lights_.end()) lights_.emplace_back(&light);
}

void RenderWorld::Remove(Light& light) {
    std::erase_if(lights_, [&light](const Ref<Light>& l) { return !l || l.get() == &light; });
}

void RenderWorld::Add(Camera& camera) { AddTo(cameras_, camera); }
void RenderWorld::Remove(Camera& camera) { RemoveFrom(cameras_, camera); }
void RenderWorld::Add(RainEffect& rain) { AddTo(rains_, rain); }
void RenderWorld::Remove(RainEffect& rain) { RemoveFrom(rains_, rain); }
void RenderWorld::Add(LightningEffect& bolt) { AddTo(bolts_, bolt); }
void RenderWorld::Remove(LightningEffect& bolt) { RemoveFrom(bolts_, bolt); }
const std::vector<Ref<Camera>>& RenderWorld::Cameras() { return Live(cameras_); }
const std::vector<Ref<RainEffect>>& RenderWorld::Rains() { return Live(rains_); }
const std::vector<Ref<LightningEffect>>& RenderWorld::Bolts() { return Live(bolts_); }

const std::vector<RenderWorld::Drawable>& RenderWorld::Drawables() {
    ++frame_;
    for (Drawable& d : drawables_) Refresh(d);
    return drawables_;
}

const std::vector<Ref<Light>>& RenderWorld::Lights() {
    std::erase_if(lights_, [](const Ref<Light>& l) { return !l; });
    return lights_;
}

void RenderWorld::Refresh(Drawable& d) {
    const MeshRenderer* r = d.renderer.get();
    if (!r) return;
    const Transform& t = r->transform();
    const std::uint64_t version = t.hierarchyVersion();
    const MeshStore* store = engine_.system<MeshStore>();
    const std::uint64_t meshes = store ? store->generation() : 0;
    if (version == d.version && meshes == d.meshGeneration && r->mesh == d.mesh) return;
    if (d.mesh != r->mesh || d.version == ~std::uint64_t{0}) {
        d.mesh = r->mesh;
        d.meshId = meshIds_.Of(d.mesh);
    }
    d.version = version;
    d.meshGeneration = meshes;
    d.movedAt = frame_;
    d.model = t.localToWorldMatrix();
    d.normalMatrix = glm::transpose(glm::inverse(glm::mat3(d.model)));
    d.center = Vec3(d.model[3]);
    d.radius = BoundingRadius(d.model);
    if (const MeshStore::Entry* made = store ? store->Find(r->mesh) : nullptr) {
        d.center = Vec3(d.model * Vec4(made->boundsCenter, 1.0f));
        d.radius *= made->boundsRadius;
    }
}

}  // namespace busline
