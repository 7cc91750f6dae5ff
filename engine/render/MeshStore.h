#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

#include "core/EngineSystem.h"
#include "render/MeshData.h"

namespace busline {

class Engine;

// Meshes made at run time (road tiles, generated ground) that a MeshRenderer
// names like a built-in one. Names found here win over the built-in library.
class MeshStore : public EngineSystem {
public:
    struct Entry {
        MeshData mesh;
        Vec3 boundsCenter{0.0f};  // local space
        float boundsRadius = 0.0f;
        unsigned version = 0;     // bumped on every replacement, so uploads refresh
        bool uploaded = false;    // a renderer has it and `mesh` was let go
    };

    // Replaces any mesh of that name.
    void Add(const std::string& name, MeshData mesh);
    const Entry* Find(std::string_view name) const;
    // A renderer has the mesh on the GPU: its vertices and indices, which only
    // drawing reads, are let go (colliders and bounds have their own), unless
    // KeepUploaded was asked for by something that reads them back after drawing.
    void Uploaded(std::string_view name);
    void KeepUploaded() { keepUploaded_ = true; }
    std::size_t size() const { return entries_.size(); }
    // Grows with every Add, so holders of bounds know when to look again.
    std::uint64_t generation() const { return generation_; }

    static MeshStore& Of(Engine& engine);

private:
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    std::unordered_map<std::string, Entry, Hash, std::equal_to<>> entries_;
    std::uint64_t generation_ = 0;
    bool keepUploaded_ = false;
};

}  // namespace busline
