/*
 * Stores run-time meshes by name with a bounding sphere. Add measures and replaces a mesh, and
 * Uploaded later drops its arrays while the bounds and versions stay for culling and change
 * checks.
 */
#include "render/MeshStore.h"

#include <algorithm>
#include <memory>

#include "core/Engine.h"

namespace busline {

void MeshStore::Add(const std::string& name, MeshData mesh) {
    Vec3 lo(0.0f), hi(0.0f);
    // Starting from a real vertex keeps the origin out of the box; an empty mesh gets a zero
    // sphere at the origin.
    if (!mesh.vertices.empty()) lo = hi = mesh.vertices.front().position;
    for (const MeshVertex& v : mesh.vertices) {
        lo = glm::min(lo, v.position);
        hi = glm::max(hi, v.position);
    }
    // A replaced mesh keeps its entry, so version goes on counting up instead of restarting.
    Entry& e = entries_[name];
    e.mesh = std::move(mesh);
    e.boundsCenter = 0.5f * (lo + hi);
    e.boundsRadius = 0.0f;
    // The radius is measured from the box centre: corners at ±1 on each axis give about 1.73.
    for (const MeshVertex& v : e.mesh.vertices) e.boundsRadius = std::max(e.boundsRadius, glm::distance(v.position, e.boundsCenter));
    e.uploaded = false;
    ++e.version;
    ++generation_;
}

void MeshStore::Uploaded(std::string_view name) {
    auto it = entries_.find(name);
    if (keepUploaded_ || it == entries_.end()) return;
    it->second.mesh = MeshData{};  // frees the arrays, where clear() would keep them
    it->second.uploaded = true;
}

const MeshStore::Entry* MeshStore::Find(std::string_view name) const {
    auto it = entries_.find(name);
    return it == entries_.end() ? nullptr : &it->second;
}

MeshStore& MeshStore::Of(Engine& engine) {
    if (MeshStore* s = engine.system<MeshStore>()) return *s;
    return engine.AddSystem(std::make_unique<MeshStore>());
}

}  // namespace busline
