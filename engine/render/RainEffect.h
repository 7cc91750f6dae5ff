#pragma once
#include "core/Component.h"
#include "core/Math.h"
#include "core/TypeRegistry.h"

namespace busline {

// Rain falling around the camera while this object is active and enabled.
// The renderer draws it as streaks in a box of drops that stays put in the
// world as the camera moves through it; where each drop is follows from game
// time alone, so a replay rains the same way.
class RainEffect : public Component {
public:
    float intensity = 1.0f;      // 0..1: how many streaks and how wet surfaces look
    float radius = 22.0f;        // metres around the camera, horizontally
    float height = 16.0f;        // metres of falling drops, centred a little above the camera
    float fallSpeed = 11.0f;     // metres per second
    float streakLength = 0.55f;  // metres of each drop's motion blur
    Vec3 wind{1.8f, 0.0f, 0.6f}; // metres per second sideways: slants the streaks
    Color color{0.72f, 0.76f, 0.84f, 0.35f};  // alpha: the streaks' opacity

    void OnEnable() override;
    void OnDisable() override;

    static void Describe(TypeBuilder<RainEffect>& t);

    // Velocity of a drop, straight down plus the wind.
    Vec3 dropVelocity() const { return {wind.x, -fallSpeed, wind.z}; }

private:
    void SetIntensity(float value);
};

}  // namespace busline
