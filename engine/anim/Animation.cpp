/*
 * Plays one named clip at a time by advancing a clock and writing the clip's pose at the matching
 * fraction of its length. Play looks the name up and sets the clip and time that Step, called from
 * LateUpdate, then moves forward. The transforms are bound when the first pose is written and
 * again after AddClip, for all clips at once, so switching clips needs no new binding.
 */
#include "anim/Animation.h"

#include <algorithm>
#include <cmath>

#include "core/Engine.h"

namespace busline {

void Animation::Describe(TypeBuilder<Animation>& t) {
    t.Field("clips", &Animation::clips)
        .Field("clip", &Animation::clip)
        .Field("playAutomatically", &Animation::playAutomatically)
        .Field("speed", &Animation::speed)
        .Op("Play", &Animation::Play)
        .Op("Stop", &Animation::Stop);
}

void Animation::AddClip(std::shared_ptr<const AnimationClip> added) {
    if (!added) return;
    added_.push_back(std::move(added));
    pose_.Clear();  // the new clip may animate other transforms
}

// The clips field is searched first, so a clip there hides an added one of the same name.
const AnimationClip* Animation::Find(std::string_view name) const {
    for (const auto& ref : clips) {
        if (ref && ref->name == name) return ref.get();
    }
    for (const auto& c : added_) {
        if (c->name == name) return c.get();
    }
    return nullptr;
}

void Animation::Play(std::string name) {
    const AnimationClip* found = Find(name);
    if (!found) {
        if (warned_.insert(name).second && Engine::HasCurrent()) {
            Engine::Current().log().Warning("Animation of \"" + gameObject().name() + "\": no clip named \"" + name + "\"");
        }
        return;
    }
    if (playing_ == found) return;
    playing_ = found;
    time_ = 0.0f;
}

void Animation::Stop() {
    playing_ = nullptr;
    time_ = 0.0f;
}

void Animation::Step(float dt) {
    if (!playing_) return;
    time_ += dt * speed;
    const float length = playing_->length;
    if (playing_->loop) {
        // With length 2 and time 5 the remainder is 1, so the pose is taken at 0.5. Time below
        // zero counts as zero.
        ApplyPose(std::fmod(std::max(time_, 0.0f), length) / length);
        return;
    }
    if (time_ >= length) {
        // The last pose is written before Stop, because ApplyPose reads playing_ and Stop sets it
        // to null.
        ApplyPose(1.0f);
        Stop();
        return;
    }
    ApplyPose(std::max(time_, 0.0f) / length);
}

void Animation::ApplyPose(float normalizedTime) {
    if (!pose_.bound()) {
        std::vector<const PoseTrack*> tracks;
        for (const auto& ref : clips) {
            if (ref) tracks.push_back(&ref->pose);
        }
        for (const auto& c : added_) tracks.push_back(&c->pose);
        pose_.Bind(transform(), tracks, [this](const std::string& path) {
            if (warned_.insert("path:" + path).second && Engine::HasCurrent()) {
                Engine::Current().log().Warning("Animation of \"" + gameObject().name() + "\": no transform \"" + path +
                                                "\" below it for its clips");
            }
        });
    }
    pose_.Apply(playing_->pose, normalizedTime, false);
}

void Animation::Start() {
    if (playAutomatically && !clip.empty()) Play(clip);
}

void Animation::LateUpdate() { Step(world().engine().clock().deltaTime()); }

}  // namespace busline
