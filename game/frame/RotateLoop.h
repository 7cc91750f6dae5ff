#pragma once
#include "core/Component.h"
#include "core/TypeRegistry.h"

namespace busline {

// Spins its object for ever: about its own x axis, and about the world's
// vertical and z axes, `Speed` degrees per second of game time on each.
class RotateLoop : public Component {
public:
    float Speed = 1.0f;
    bool RotateX = false;
    bool RotateY = false;
    bool RotateZ = false;

    void Update() override;

    static void Describe(TypeBuilder<RotateLoop>& t);
};

}  // namespace busline
