/*
 * Keeps a list of rotation tweens and moves them on by each frame's delta. RotateTo queues a
 * tween, Step advances the list through Advance and Write, and cancelling only marks an entry as
 * finished. Step then erases the marked entries and runs the completion callbacks last.
 */
#include "anim/TweenSystem.h"

#include <algorithm>

#include "core/Engine.h"

namespace busline {

TweenSystem& TweenSystem::Of(Engine& engine) {
    if (auto* existing = engine.system<TweenSystem>()) return *existing;
    return engine.AddSystem(std::make_unique<TweenSystem>());
}

TweenId TweenSystem::RotateTo(Transform& target, const Vec3& eulerDegrees, float duration, TweenOptions options) {
    Active t;
    t.id = nextId_++;
    t.target = &target;
    t.to = QuatFromEulerDegrees(eulerDegrees);
    // Negative durations and delays count as zero. A zero duration jumps to the target in the
    // first step after the delay.
    t.duration = std::max(duration, 0.0f);
    t.delayLeft = std::max(options.delay, 0.0f);
    t.options = std::move(options);
    tweens_.push_back(std::move(t));
    return tweens_.back().id;
}

// Returns false for an unknown id and for a tween already finished or cancelled.
bool TweenSystem::Cancel(TweenId id) {
    for (auto& t : tweens_) {
        if (t.id == id && !t.finished) {
            t.finished = true;
            return true;
        }
    }
    return false;
}

int TweenSystem::CancelAll(const Transform& target) {
    int cancelled = 0;
    for (auto& t : tweens_) {
        if (!t.finished && t.target.get() == &target) {
            t.finished = true;
            ++cancelled;
        }
    }
    return cancelled;
}

bool TweenSystem::IsTweening(const Transform& target) const {
    return std::any_of(tweens_.begin(), tweens_.end(),
                       [&](const Active& t) { return !t.finished && t.target.get() == &target; });
}

std::size_t TweenSystem::activeCount() const {
    return static_cast<std::size_t>(std::count_if(tweens_.begin(), tweens_.end(), [](const Active& t) {
        // A tween whose target is gone stays in the list until the next Step, so it is left out
        // here.
        return !t.finished && t.target;
    }));
}

void TweenSystem::Step(float dt) {
    // Callbacks may add or cancel tweens, which could reallocate tweens_ under the reference held
    // in the loop, so they are collected and run after the erase.
    std::vector<std::function<void()>> completions;
    // Tweens added by callbacks wait for the next step.
    const std::size_t count = tweens_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Active& t = tweens_[i];
        if (t.finished) continue;
        if (!t.target) {
            t.finished = true;
            continue;
        }
        if (Advance(t, dt)) {
            t.finished = true;
            if (t.options.onComplete) completions.push_back(std::move(t.options.onComplete));
        }
    }
    std::erase_if(tweens_, [](const Active& t) { return t.finished; });
    for (auto& done : completions) done();
}

bool TweenSystem::Advance(Active& t, float dt) {
    if (t.delayLeft > 0.0f) {
        t.delayLeft -= dt;
        if (t.delayLeft > 0.0f) return false;
        // The part of the step beyond the delay is played: 0.1 left and a step of 0.25 gives 0.15.
        dt = -t.delayLeft;
    }
    if (!t.started) {
        t.started = true;
        t.from = t.target->localRotation();
    }
    t.elapsed += dt;
    // Leftover time runs into the next leg, so long runs keep their phase.
    while (t.duration <= 0.0f || t.elapsed >= t.duration) {
        // With a duration of 1, an elapsed 0.75 and a step of 0.5, one leg ends and 0.25 carries
        // over.
        ++t.legsDone;
        // A zero duration must end here, since subtracting it would never leave the loop. A leg
        // count of 0 still plays one leg.
        const bool last = t.options.loop == TweenLoop::None || t.duration <= 0.0f ||
                          (t.options.legs >= 0 && t.legsDone >= t.options.legs);
        if (last) {
            // Dropping the excess makes the final write land exactly on the leg's end, which is
            // the start value for a ping-pong's return.
            t.elapsed = t.duration;
            Write(t);
            return true;
        }
        t.elapsed -= t.duration;
        if (t.options.loop == TweenLoop::PingPong) t.backwards = !t.backwards;
    }
    Write(t);
    return false;
}

void TweenSystem::Write(const Active& t) {
    const float p = t.duration > 0.0f ? t.elapsed / t.duration : 1.0f;
    // Reversing before easing makes the return retrace the same curve: InQuad a quarter of the way
    // back is at 0.75 squared, 0.5625.
    const float along = ApplyEase(t.options.ease, t.backwards ? 1.0f - p : p);
    t.target->setLocalRotation(glm::slerp(t.from, t.to, along));
}

}  // namespace busline
