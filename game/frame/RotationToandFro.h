#pragma once
#include "core/Component.h"
#include "core/Math.h"
#include "core/TypeRegistry.h"

namespace busline {

// Swings its object's local rotation from where it starts to `Rotation` and
// back, for ever, with a cubic ease in and out over `AnimationTime` seconds of
// game time each way.
class RotationToandFro : public Component {
public:
    Vec3 Rotation{0.0f};  // degrees
    float AnimationTime = 0.0f;

    void Start() override;
    void Update() override;

    static void Describe(TypeBuilder<RotationToandFro>& t);

private:
    // A minimal ping-pong rotation tween; it gives way to the engine's tween
    // facility once that exists.
    struct TweenArgs {
        Quat from{1.0f, 0.0f, 0.0f, 0.0f};
        Quat to{1.0f, 0.0f, 0.0f, 0.0f};
        float time = 0.0f;
        double startTime = 0.0;
        bool running = false;
    };
    TweenArgs tweenArgs;
};

}  // namespace busline
