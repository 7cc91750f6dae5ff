#pragma once
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "anim/AnimationClip.h"
#include "anim/PoseBinding.h"
#include "core/AssetRef.h"
#include "core/Component.h"
#include "core/TypeRegistry.h"

namespace busline {

// Legacy clip playback: one clip at a time, chosen by name. The pose stays
// where the clip left it when it ends or is stopped.
class Animation : public Component {
public:
    std::vector<AssetRef<AnimationClip>> clips;
    std::string clip;  // played at start when playAutomatically is set
    bool playAutomatically = false;
    float speed = 1.0f;

    static void Describe(TypeBuilder<Animation>& t);

    void AddClip(std::shared_ptr<const AnimationClip> added);
    bool HasClip(std::string_view name) const { return Find(name) != nullptr; }
    // Starts the named clip from its beginning; playing it again while it
    // runs does not rewind it. An unknown name logs one warning.
    void Play(std::string name);
    void Stop();
    bool IsPlaying() const { return playing_ != nullptr; }
    bool IsPlaying(std::string_view name) const { return playing_ && playing_->name == name; }
    // Seconds into the playing clip.
    float time() const { return time_; }

    // Plays dt seconds of game time and writes the pose; LateUpdate calls it.
    void Step(float dt);

    void Start() override;
    void LateUpdate() override;

private:
    const AnimationClip* Find(std::string_view name) const;
    void ApplyPose(float normalizedTime);

    const AnimationClip* playing_ = nullptr;
    float time_ = 0.0f;
    std::vector<std::shared_ptr<const AnimationClip>> added_;
    PoseBinding pose_;
    std::set<std::string> warned_;
};

}  // namespace busline
