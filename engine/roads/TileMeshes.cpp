/*
 * Groups quads by ground tile, choosing the tile by the quad's centre, so a quad stays whole even
 * across a border.
 */
#include "roads/TileMeshes.h"

#include <cmath>

namespace busline {

void TileMeshes::AddQuad(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d) {
    const Vec3 centre = 0.25f * (a + b + c + d);
    // Floor keeps the tiles beside zero apart: with 10 m tiles, x = -3 falls in tile -1, not 0.
    const Key key{static_cast<int>(std::floor(centre.x / tileSize_)), static_cast<int>(std::floor(centre.z / tileSize_))};
    Tile& tile = tiles_[key];
    const int base = static_cast<int>(tile.vertices.size());
    tile.vertices.insert(tile.vertices.end(), {a, b, c, d});
    tile.indices.insert(tile.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

std::size_t TileMeshes::triangleCount() const {
    std::size_t n = 0;
    for (const auto& [key, tile] : tiles_) n += tile.indices.size() / 3;
    return n;
}

}  // namespace busline
