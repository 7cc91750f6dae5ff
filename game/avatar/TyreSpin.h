#pragma once
#include "core/Component.h"
#include "core/TypeRegistry.h"

namespace busline {

// Spins its object about its local axes while enabled (tyres, wash brushes).
class TyreSpin : public Component {
public:
    float speed = 50.0f;  // degrees per second per unit of axis weight
    float angle = 90.0f;
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    void LateUpdate() override;

    static void Describe(TypeBuilder<TyreSpin>& t);
};

}  // namespace busline
