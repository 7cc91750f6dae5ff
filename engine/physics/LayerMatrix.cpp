/*
 * Keeps one 32-bit mask per layer and writes each change to both layers' masks, which keeps the
 * table symmetric.
 */
#include "physics/LayerMatrix.h"

#include <stdexcept>
#include <string>

namespace busline {

LayerMatrix::LayerMatrix() { masks_.fill(kAllLayers); }

void LayerMatrix::Set(int a, int b, bool collide) {
    // Both layers are checked before either mask changes, so a throw leaves the table as it was.
    Check(a, "LayerMatrix::Set (first layer)");
    Check(b, "LayerMatrix::Set (second layer)");
    if (collide) {
        masks_[a] |= 1u << b;
        masks_[b] |= 1u << a;
    } else {
        masks_[a] &= ~(1u << b);
        masks_[b] &= ~(1u << a);
    }
}

void LayerMatrix::Check(int layer, const char* where) {
    if (layer < 0 || layer >= kLayerCount) {
        throw std::invalid_argument(std::string(where) + ": layer " + std::to_string(layer) +
                                    " is outside 0.." + std::to_string(kLayerCount - 1));
    }
}

}  // namespace busline
