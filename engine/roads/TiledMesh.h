#pragma once
#include <map>
#include <utility>

#include "core/Math.h"
#include "roads/MeshBatch.h"

namespace busline {

// Drawn meshes sorted into the same square tiles as the road colliders: each
// piece (a marking, a tree, a building) goes whole into the tile of its anchor.
class TiledMesh {
public:
    using Key = std::pair<int, int>;

    explicit TiledMesh(float tileSize) : tileSize_(tileSize) {}

    Key KeyOf(const Vec3& point) const;
    MeshBatch& At(const Vec3& anchor) { return tiles_[KeyOf(anchor)]; }
    std::map<Key, MeshBatch>& tiles() { return tiles_; }
    const std::map<Key, MeshBatch>& tiles() const { return tiles_; }
    std::size_t triangleCount() const;

private:
    float tileSize_;
    std::map<Key, MeshBatch> tiles_;
};

}  // namespace busline
