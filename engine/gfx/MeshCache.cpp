/*
 * Turns a mesh name into a mesh on the GPU, uploading it the first time it is asked for. The
 * engine's store is asked before the built-in library, so a run-time mesh hides a library mesh of
 * the same name. Lookup by handle is a shortcut that remembers the answer of the lookup by name.
 */
#include "gfx/MeshCache.h"

#include "core/Engine.h"
#include "content/MeshLibrary.h"
#include "render/MeshStore.h"

namespace busline {

const GpuMesh& MeshCache::Get(Engine& engine, const std::string& name) {
    if (MeshStore* store = engine.system<MeshStore>()) {
        if (const MeshStore::Entry* made = store->Find(name)) {
            auto it = made_.find(name);
            if (it != made_.end() && it->second.first == made->version) return it->second.second;
            // A new version is a new upload: the old one is erased first, since emplace would keep
            // an existing entry.
            if (it != made_.end()) made_.erase(it);
            // Let go by an upload this cache does not hold (another renderer's).
            if (made->uploaded) engine.log().Error("Renderer: mesh \"" + name + "\" was uploaded elsewhere and let go; drawing nothing");
            const GpuMesh& uploaded = made_.emplace(name, std::make_pair(made->version, GpuMesh(made->mesh))).first->second.second;
            // Reported only after the GL upload has taken its copy of the vertices and indices.
            store->Uploaded(name);
            return uploaded;
        }
    }
    if (auto it = library_.find(name); it != library_.end()) return it->second;
    auto data = MeshLibrary::Build(name);
    if (!data) {
        // Logged once: the stand-in is cached under the unknown name.
        engine.log().Error("Renderer: no mesh \"" + name + "\"; drawing a box");
        data = MeshLibrary::Build("box");
    }
    return library_.emplace(name, GpuMesh(*data)).first->second;
}

const GpuMesh& MeshCache::Get(Engine& engine, MeshId id, const std::string& name) {
    if (slotsEngine_ != &engine) {
        slots_.clear();
        slotsEngine_ = &engine;
    }
    if (id >= slots_.size()) slots_.resize(id + 1);
    Slot& slot = slots_[id];
    const MeshStore* store = engine.system<MeshStore>();
    const std::uint64_t generation = store ? store->generation() : 0;
    // The store's generation guards the remembered pointer, and the name guards against a handle
    // now standing for another mesh. Growth of the maps does not move their elements, so other
    // uploads leave the pointer valid.
    if (slot.mesh && slot.storeGeneration == generation && slot.name == name) return *slot.mesh;
    slot.mesh = &Get(engine, name);
    slot.name = name;
    slot.storeGeneration = generation;
    return *slot.mesh;
}

}  // namespace busline
