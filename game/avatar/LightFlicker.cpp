/*
 * Moves a light's intensity in a straight line from the last value reached to a random target, on
 * the fixed time step.
 */
#include "avatar/LightFlicker.h"

#include <algorithm>
#include <cmath>

#include "core/Engine.h"
#include "core/GameObject.h"
#include "core/World.h"
#include "render/Light.h"

namespace busline {

void LightFlicker::Describe(TypeBuilder<LightFlicker>& t) {
    t.Field("MinLightIntensity", &LightFlicker::MinLightIntensity)
        .Field("MaxLightIntensity", &LightFlicker::MaxLightIntensity)
        .Field("AccelerateTime", &LightFlicker::AccelerateTime);
}

void LightFlicker::Start() {
    _lt = gameObject().GetComponent<Light>();
    if (_lt) _lastIntensity = _lt->intensity;
    // A light that starts at the initial target of 1 draws its first random target here; others
    // ease to 1 first.
    Step(0.0f);
}

void LightFlicker::FixedUpdate() { Step(world().engine().clock().fixedDeltaTime()); }

void LightFlicker::Step(float dt) {
    if (!_lt) return;
    _timePassed += dt;
    // A time of zero or less jumps straight to the target and avoids dividing by it.
    const float t = AccelerateTime > 0.0f ? std::clamp(_timePassed / AccelerateTime, 0.0f, 1.0f) : 1.0f;
    _lt->intensity = glm::mix(_lastIntensity, _targetIntensity, t);
    if (std::abs(static_cast<double>(_lt->intensity) - _targetIntensity) < Tolerance) {
        _lastIntensity = _lt->intensity;
        _targetIntensity = world().engine().random().Range(MinLightIntensity, MaxLightIntensity);
        _timePassed = 0.0f;
    }
}

}  // namespace busline
