#pragma once
#include "core/Component.h"
#include "core/Math.h"
#include "core/TypeRegistry.h"

namespace busline {

enum class LightType { Directional, Point, Spot };

// A light at its object's transform, shining along +Z (directional and spot).
class Light : public Component {
public:
    LightType type = LightType::Directional;
    Color color{1.0f, 0.96f, 0.84f, 1.0f};
    float intensity = 1.0f;
    float range = 10.0f;      // metres; point and spot
    float spotAngle = 30.0f;  // full cone, degrees
    bool shadows = false;

    void OnEnable() override;
    void OnDisable() override;

    static void Describe(TypeBuilder<Light>& t);

private:
    void SetIntensity(float i) { intensity = i; }
};

}  // namespace busline
