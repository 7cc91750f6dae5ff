#pragma once
#include "core/Math.h"
#include "roads/MeshBatch.h"

namespace busline {

// The grass the city stands on: a flat sheet just under the road level in
// cells whose corners blend between lush, light and dry shades, so the open
// ground reads as meadow and park rather than a flat colour.
class GroundCover {
public:
    static constexpr float kCell = 20.0f;

    explicit GroundCover(float height) : height_(height) {}

    // Covers the rectangle lo..hi of the ground plan (y ignored).
    void Paint(const Vec3& lo, const Vec3& hi, MeshBatch& out) const;
    Vec3 TintAt(float x, float z) const;

private:
    float height_;
};

}  // namespace busline
