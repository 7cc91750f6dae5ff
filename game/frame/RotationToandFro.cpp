#include "frame/RotationToandFro.h"

#include <algorithm>
#include <cmath>

#include "core/Engine.h"

namespace busline {
namespace {
// Cubic ease in and out of t in [0, 1].
float EaseInOutCubic(float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    if (t < 0.5f) return 4.0f * t * t * t;
    const float u = 2.0f * t - 2.0f;
    return 0.5f * u * u * u + 1.0f;
}

// Where a ping-pong loop of `duration` stands after `elapsed`: 0 to 1 and back.
float PingPong(double elapsed, float duration) {
    if (duration <= 0.0f) return 1.0f;
    const double period = 2.0 * duration;
    const double phase = std::fmod(std::max(0.0, elapsed), period);
    const double forward = phase <= duration ? phase : period - phase;
    return static_cast<float>(forward / duration);
}
}  // namespace

void RotationToandFro::Start() {
    Transform& t = transform();
    tweenArgs.from = t.localRotation();
    tweenArgs.to = QuatFromEulerDegrees(Rotation);
    tweenArgs.time = AnimationTime;
    tweenArgs.startTime = world().engine().clock().time();
    tweenArgs.running = AnimationTime > 0.0f;
    // Nothing to swing over: settle on the target.
    if (!tweenArgs.running) t.setLocalRotation(tweenArgs.to);
}

void RotationToandFro::Update() {
    if (!tweenArgs.running) return;
    const double elapsed = world().engine().clock().time() - tweenArgs.startTime;
    const float eased = EaseInOutCubic(PingPong(elapsed, tweenArgs.time));
    transform().setLocalRotation(glm::slerp(tweenArgs.from, tweenArgs.to, eased));
}

void RotationToandFro::Describe(TypeBuilder<RotationToandFro>& t) {
    t.Field("Rotation", &RotationToandFro::Rotation).Field("AnimationTime", &RotationToandFro::AnimationTime);
}

}  // namespace busline
