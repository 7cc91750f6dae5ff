#pragma once
#include "core/Component.h"
#include "core/TypeRegistry.h"

namespace busline {

// Turns the sky backdrop slowly: `RotationSpeed` degrees per second of game
// time, written to the backdrop material's "_Rotation". The angle grows
// without wrapping.
class SkyboxRotation : public Component {
public:
    float RotationSpeed = 1.0f;
    float StartingRotation = 0.0f;

    void Start() override;
    void Update() override;

    static void Describe(TypeBuilder<SkyboxRotation>& t);
};

}  // namespace busline
