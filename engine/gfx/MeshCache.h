#pragma once
#include <cstdint>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "gfx/GpuMesh.h"
#include "render/MeshIds.h"

namespace busline {

class Engine;

// Meshes uploaded to GL, by name: run-time meshes from the engine's MeshStore
// (uploaded again when the store replaces one), else built-in library meshes.
// A name neither knows draws as a box, logged once. Needs a current GL context
// for its whole life.
class MeshCache {
public:
    const GpuMesh& Get(Engine& engine, const std::string& name);
    // The same by the render world's handle: a lookup by number while the
    // store stays as it is.
    const GpuMesh& Get(Engine& engine, MeshId id, const std::string& name);

private:
    struct Slot {
        const GpuMesh* mesh = nullptr;
        std::string name;
        std::uint64_t storeGeneration = 0;
    };

    std::unordered_map<std::string, GpuMesh> library_;
    std::unordered_map<std::string, std::pair<unsigned, GpuMesh>> made_;
    std::vector<Slot> slots_;
    const Engine* slotsEngine_ = nullptr;  // handles are the render world's own
};

}  // namespace busline
