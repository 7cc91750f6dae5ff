#pragma once
#include <cstddef>
#include <vector>

#include "anim/Tween.h"
#include "core/EngineSystem.h"
#include "core/GameObject.h"
#include "core/Math.h"
#include "core/Ref.h"
#include "core/Transform.h"

namespace busline {

class Engine;

// Tweens of transform values, stepped in game time after LateUpdate. Purely
// a function of the frame deltas, so runs repeat exactly. A tween whose
// object is destroyed just ends.
class TweenSystem : public EngineSystem {
public:
    // The engine's tween system, added on first use.
    static TweenSystem& Of(Engine& engine);

    // Turns the local rotation from its value at the start to `eulerDegrees`
    // along the shortest arc over `duration` seconds.
    TweenId RotateTo(Transform& target, const Vec3& eulerDegrees, float duration, TweenOptions options = {});

    bool Cancel(TweenId id);
    // Cancels every tween of the object; returns how many.
    int CancelAll(const Transform& target);
    int CancelAll(const GameObject& object) { return CancelAll(object.transform()); }
    bool IsTweening(const Transform& target) const;
    std::size_t activeCount() const;

    void Step(float dt);
    void LateFrame(float dt) override { Step(dt); }

private:
    struct Active {
        TweenId id = 0;
        Ref<Transform> target;
        Quat from{1.0f, 0.0f, 0.0f, 0.0f};
        Quat to{1.0f, 0.0f, 0.0f, 0.0f};
        float duration = 0.0f;
        float delayLeft = 0.0f;
        float elapsed = 0.0f;  // within the current leg
        int legsDone = 0;
        bool started = false;
        bool backwards = false;
        bool finished = false;
        TweenOptions options;
    };
    // Advances one tween; true when it has just played its last leg.
    static bool Advance(Active& t, float dt);
    static void Write(const Active& t);

    std::vector<Active> tweens_;
    TweenId nextId_ = 1;
};

}  // namespace busline
