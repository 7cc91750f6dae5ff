#pragma once
#include "physics/PhysicsTypes.h"

#include <array>
#include <cstdint>

namespace busline {

// Which of the 32 layers touch which. Symmetric; every pair touches by default.
class LayerMatrix {
public:
    LayerMatrix();

    void Set(int a, int b, bool collide);
    bool Collides(int a, int b) const { return (masks_[a] >> b) & 1u; }
    std::uint32_t MaskOf(int layer) const { return masks_[layer]; }

    // Throws std::invalid_argument naming `where` when layer is outside 0..31.
    static void Check(int layer, const char* where);

private:
    std::array<std::uint32_t, kLayerCount> masks_;
};

}  // namespace busline
