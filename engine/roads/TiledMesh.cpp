/*
 * Sorts drawn meshes into square ground tiles and totals their triangles.
 */
#include "roads/TiledMesh.h"

#include <cmath>

namespace busline {

TiledMesh::Key TiledMesh::KeyOf(const Vec3& point) const {
    // Floor rather than a plain cast keeps tiles even across zero: with 10-unit tiles, x = -0.5
    // gives -1, not 0.
    return {static_cast<int>(std::floor(point.x / tileSize_)), static_cast<int>(std::floor(point.z / tileSize_))};
}

std::size_t TiledMesh::triangleCount() const {
    std::size_t n = 0;
    for (const auto& [key, batch] : tiles_) n += batch.mesh().triangleCount();
    return n;
}

}  // namespace busline
