#pragma once
#include <string>
#include <unordered_map>
#include <utility>

#include "gfx/GpuMesh.h"

namespace busline {

class Engine;

// Meshes uploaded to GL, by name: run-time meshes from the engine's MeshStore
// (uploaded again when the store replaces one), else built-in library meshes.
// A name neither knows draws as a box, logged once. Needs a current GL context
// for its whole life.
class MeshCache {
public:
    const GpuMesh& Get(Engine& engine, const std::string& name);

private:
    std::unordered_map<std::string, GpuMesh> library_;
    std::unordered_map<std::string, std::pair<unsigned, GpuMesh>> made_;
};

}  // namespace busline
