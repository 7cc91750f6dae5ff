#pragma once
#include <map>
#include <utility>
#include <vector>

#include "core/Math.h"

namespace busline {

// Triangles sorted into square tiles of the ground plan, so each tile is one
// collider and one renderer of bounded size.
class TileMeshes {
public:
    struct Tile {
        std::vector<Vec3> vertices;
        std::vector<int> indices;
    };
    using Key = std::pair<int, int>;

    explicit TileMeshes(float tileSize) : tileSize_(tileSize) {}

    // Quad a-b-c-d, counter-clockwise seen from above, in the tile of its centre.
    void AddQuad(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d);
    const std::map<Key, Tile>& tiles() const { return tiles_; }
    bool Has(const Key& key) const { return tiles_.count(key) != 0; }
    std::size_t triangleCount() const;

private:
    float tileSize_;
    std::map<Key, Tile> tiles_;
};

}  // namespace busline
