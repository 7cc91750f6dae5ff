#pragma once
#include "core/Component.h"
#include "core/Ref.h"
#include "core/TypeRegistry.h"

namespace busline {

class Light;

// Eases its light's intensity towards a random target and draws a new target
// each time it gets there, so it never settles.
class LightFlicker : public Component {
public:
    static constexpr double Tolerance = 0.0001;

    float MinLightIntensity = 0.6f;
    float MaxLightIntensity = 1.0f;
    float AccelerateTime = 0.15f;  // seconds to reach each target

    float targetIntensity() const { return _targetIntensity; }

    void Start() override;
    void FixedUpdate() override;

    static void Describe(TypeBuilder<LightFlicker>& t);

private:
    void Step(float dt);

    float _targetIntensity = 1.0f;
    float _lastIntensity = 1.0f;
    float _timePassed = 0.0f;
    Ref<Light> _lt;
};

}  // namespace busline
