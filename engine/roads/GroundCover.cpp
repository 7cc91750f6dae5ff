/*
 * Lays a flat grid of quads over a rectangle and tints each corner from its position alone, so
 * cells that meet at a corner take the same shade there and no seams show.
 */
#include "roads/GroundCover.h"

#include <algorithm>
#include <cmath>

#include "roads/StableNoise.h"

namespace busline {
namespace {
const Vec3 kLush{0.28f, 0.46f, 0.22f};
const Vec3 kLight{0.38f, 0.54f, 0.28f};
const Vec3 kDry{0.46f, 0.50f, 0.30f};
}  // namespace

Vec3 GroundCover::TintAt(float x, float z) const {
    const Vec3 grass = glm::mix(kLush, kLight, StableNoise::Smooth(x, z, 45.0f, 31));
    // Noise up to 0.6 adds no dryness, 0.75 gives 0.45, and from about 0.93 the grass is fully
    // dry.
    const float dry = std::clamp((StableNoise::Smooth(x, z, 160.0f, 32) - 0.6f) * 3.0f, 0.0f, 1.0f);
    return glm::mix(grass, kDry, dry);
}

void GroundCover::Paint(const Vec3& lo, const Vec3& hi, MeshBatch& out) const {
    // Rounding up keeps cells within kCell: 50 m becomes three of 16.67 m. At least one cell
    // avoids dividing by zero.
    const int nx = std::max(1, static_cast<int>(std::ceil((hi.x - lo.x) / kCell)));
    const int nz = std::max(1, static_cast<int>(std::ceil((hi.z - lo.z) / kCell)));
    const float dx = (hi.x - lo.x) / static_cast<float>(nx), dz = (hi.z - lo.z) / static_cast<float>(nz);
    for (int i = 0; i < nx; ++i)
        for (int k = 0; k < nz; ++k) {
            const float x0 = lo.x + dx * static_cast<float>(i), z0 = lo.z + dz * static_cast<float>(k);
            const float x1 = x0 + dx, z1 = z0 + dz;
            const Vec3 corners[4] = {{x0, height_, z0}, {x0, height_, z1}, {x1, height_, z1}, {x1, height_, z0}};
            const Vec3 tints[4] = {TintAt(x0, z0), TintAt(x0, z1), TintAt(x1, z1), TintAt(x1, z0)};
            out.Quad(corners, tints);
        }
}

}  // namespace busline
