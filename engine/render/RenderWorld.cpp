/*
 * Tracks the enabled renderers, lights, cameras and weather effects. A renderer starts in moving_,
 * where BeginFrame refreshes its matrices and bounds, and once settled it is filed in a ground
 * cell and listens to its transform. A move then merely queues it through Wake, and the next
 * BeginFrame puts it back in moving_. A renderer's cell_ and slot_ must match its place in these
 * lists at all times, so entries are moved through Take, File and Unfile.
 */
#include "render/RenderWorld.h"

#include <algorithm>
#include <cmath>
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
    // The lengths of the first three columns are the scales along each axis. The largest is used
    // so the sphere covers uneven scaling: 2, 1 and 3 give a radius of 3.15.
    const float sx = glm::length(Vec3(model[0])), sy = glm::length(Vec3(model[1])), sz = glm::length(Vec3(model[2]));
    return 1.05f * std::max({sx, sy, sz});
}

// The ground cell a point falls in, as one key.
std::uint64_t CellKey(Vec3 p) {
    // floor, unlike a plain cast, rounds down below zero, so points just either side of the origin
    // fall in cells -1 and 0 instead of sharing one.
    const auto x = static_cast<std::int32_t>(std::floor(p.x / RenderWorld::kCellSize));
    const auto z = static_cast<std::int32_t>(std::floor(p.z / RenderWorld::kCellSize));
    // z goes through 32 unsigned bits first; otherwise a negative z would sign-extend and
    // overwrite the x half. Cell x = 1, z = -1 gives 0x00000001FFFFFFFF.
    return (std::uint64_t{static_cast<std::uint32_t>(x)} << 32) | static_cast<std::uint32_t>(z);
}

void Grow(RenderWorld::Cell& cell, const RenderWorld::Drawable& d) {
    const Vec3 lo = d.center - Vec3(d.radius), hi = d.center + Vec3(d.radius);
    // Call this after the drawable is in the cell: a count of one means it is alone, so the box
    // restarts from it. Otherwise the box just widens, and removals do not shrink it.
    if (cell.drawables.size() == 1) {
        cell.min = lo;
        cell.max = hi;
    } else {
        cell.min = glm::min(cell.min, lo);
        cell.max = glm::max(cell.max, hi);
    }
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
    // Sweeps out references to destroyed items along with the one asked for.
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

RenderWorld::~RenderWorld() {
    // A renderer still alive forgets this world rather than call into it later.
    for (Drawable& d : moving_) {
        if (MeshRenderer* r = d.renderer.get()) r->renderWorld_ = nullptr;
    }
    for (Cell& cell : cells_) {
        for (Drawable& d : cell.drawables) {
            if (MeshRenderer* r = d.renderer.get()) {
                // Filed renderers are the ones registered as listeners, so the moving list above
                // needs no such step.
                r->transform().RemoveListener(*r);
                r->renderWorld_ = nullptr;
            }
        }
    }
}

void RenderWorld::Add(MeshRenderer& renderer) {
    // A slot of zero or more means it is already held, so a second Add does nothing.
    if (renderer.slot_ >= 0) return;
    renderer.cell_ = -1;
    renderer.slot_ = static_cast<int>(moving_.size());
    moving_.push_back({.renderer = Ref<MeshRenderer>(renderer)});
}

void RenderWorld::Remove(MeshRenderer& renderer) {
    if (renderer.slot_ < 0) return;
    // Must come before Take, which resets cell_ and with it the sign that a listener is
    // registered.
    if (renderer.cell_ >= 0) renderer.transform().RemoveListener(renderer);
    Take(renderer);
}

std::vector<RenderWorld::Drawable>& RenderWorld::ListOf(const MeshRenderer& renderer) {
    return renderer.cell_ < 0 ? moving_ : cells_[static_cast<std::size_t>(renderer.cell_)].drawables;
}

RenderWorld::Drawable RenderWorld::Take(MeshRenderer& renderer) {
    std::vector<Drawable>& list = ListOf(renderer);
    const auto slot = static_cast<std::size_t>(renderer.slot_);
    // Counted while cell_ still tells which kind of list it is in.
    if (renderer.cell_ >= 0) --filed_;
    Drawable taken = std::move(list[slot]);
    // The last one takes the freed place: draw order does not matter.
    if (slot + 1 != list.size()) {
        list[slot] = std::move(list.back());
        // The entry that moved must learn its new slot, or its own later Take would pull out some
        // other drawable.
        if (MeshRenderer* moved = list[slot].renderer.get()) moved->slot_ = static_cast<int>(slot);
    }
    list.pop_back();
    renderer.cell_ = -1;
    renderer.slot_ = -1;
    return taken;
}

void RenderWorld::File(Drawable d) {
    // The renderer must be alive and already out of its former list, since cell_ and slot_ are
    // overwritten here.
    MeshRenderer& r = *d.renderer.get();
    const std::uint64_t key = CellKey(d.center);
    // A new key maps to the index the next cell will have, so the emplace_back must follow at
    // once. Indices are stored because cells_ may reallocate as it grows.
    auto [at, made] = cellAt_.try_emplace(key, static_cast<int>(cells_.size()));
    if (made) cells_.emplace_back();
    Cell& cell = cells_[static_cast<std::size_t>(at->second)];
    r.cell_ = at->second;
    r.slot_ = static_cast<int>(cell.drawables.size());
    r.woken_ = false;
    cell.drawables.push_back(std::move(d));
    Grow(cell, cell.drawables.back());
    ++filed_;
    r.transform().AddListener(r);
}

void RenderWorld::Unfile(MeshRenderer& renderer) {
    if (renderer.slot_ < 0 || renderer.cell_ < 0) return;
    renderer.transform().RemoveListener(renderer);
    Drawable d = Take(renderer);
    // Take has cleared the slot, so it is set again for the end of moving_. The drawable keeps its
    // cached matrices and mesh id.
    renderer.slot_ = static_cast<int>(moving_.size());
    moving_.push_back(std::move(d));
}

void RenderWorld::UnfileAll() {
    for (Cell& cell : cells_) {
        // Each pass removes the back entry, so the loop ends: live ones go to moving_, while those
        // whose renderer is gone are dropped and uncounted here.
        while (!cell.drawables.empty()) {
            MeshRenderer* r = cell.drawables.back().renderer.get();
            if (r) {
                Unfile(*r);
            } else {
                cell.drawables.pop_back();
                --filed_;
            }
        }
    }
}

void RenderWorld::Wake(MeshRenderer& renderer) {
    // Heard from inside the move: only noted here, taken out at the next frame.
    if (renderer.woken_ || renderer.cell_ < 0) return;
    renderer.woken_ = true;
    woken_.emplace_back(renderer);
}

void RenderWorld::Restate(Cell& cell, Drawable& d) {
    // Updates a filed drawable in place: the cell's box is widened to hold the new bounds at once,
    // and the renderer is queued to leave the cell at the next BeginFrame.
    Refresh(d);
    Grow(cell, d);
    if (MeshRenderer* r = d.renderer.get()) Wake(*r);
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

void RenderWorld::BeginFrame() {
    // Advanced before any Refresh below, so movedAt carries the number of the frame now starting.
    ++frame_;
    for (const Ref<MeshRenderer>& ref : woken_) {
        if (MeshRenderer* r = ref.get(); r && r->woken_) {
            r->woken_ = false;
            // A renderer disabled since it was queued has no cell any more, and Unfile then leaves
            // it alone.
            Unfile(*r);
        }
    }
    woken_.clear();
    const MeshStore* store = engine_.system<MeshStore>();
    const std::uint64_t meshes = store ? store->generation() : 0;
    if (meshes != filedMeshes_) {
        // A new or replaced mesh can change the bounds of anything filed, so everything returns to
        // moving_ to be measured again.
        UnfileAll();
        filedMeshes_ = meshes;
    }
    for (std::size_t i = 0; i < moving_.size();) {
        Drawable& d = moving_[i];
        Refresh(d);
        MeshRenderer* r = d.renderer.get();
        if (!r || !Settled(d)) {
            ++i;
            continue;
        }
        // The last takes its place in the list, so i is looked at again.
        File(Take(*r));
    }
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
    // Nothing is recomputed while the transform, the mesh store and the mesh name are all as they
    // were, which keeps still objects cheap.
    if (version == d.version && meshes == d.meshGeneration && r->mesh == d.mesh) return;
    // An all-ones version forces the id lookup even when the two names already match.
    if (d.mesh != r->mesh || d.version == ~std::uint64_t{0}) {
        d.mesh = r->mesh;
        d.meshId = meshIds_.Of(d.mesh);
    }
    d.version = version;
    d.meshGeneration = meshes;
    d.movedAt = frame_;
    d.model = t.localToWorldMatrix();
    // The inverse transpose keeps normals perpendicular under uneven scaling: stretching x by 2
    // halves a normal's x part. Lengths change, so the result needs normalising.
    d.normalMatrix = glm::transpose(glm::inverse(glm::mat3(d.model)));
    d.center = Vec3(d.model[3]);
    d.radius = BoundingRadius(d.model);
    if (const MeshStore::Entry* made = store ? store->Find(r->mesh) : nullptr) {
        // Stored meshes may lie far from their origin, so the sphere moves to their own centre.
        d.center = Vec3(d.model * Vec4(made->boundsCenter, 1.0f));
        // The radius so far is 1.05 times the largest scale: at scale 2, a mesh of radius 3 gets
        // 2.1 × 3 = 6.3.
        d.radius *= made->boundsRadius;
    }
}

}  // namespace busline
