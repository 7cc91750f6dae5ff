#pragma once
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "audio/AudioClip.h"
#include "audio/AudioGain.h"
#include "core/AssetRef.h"
#include "core/Component.h"
#include "core/Math.h"
#include "core/TypeRegistry.h"

namespace busline {

class AudioMixer;

// Plays a clip from its object's position. The playback position advances
// with game time times the pitch; a source that does not loop stops at the
// clip's end. With playOnAwake the clip starts each time the source is enabled.
class AudioSource : public Component {
public:
    struct OneShot {
        std::shared_ptr<const AudioClip> clip;
        float volumeScale = 1.0f;
        float time = 0.0f;
    };

    AssetRef<AudioClip> clip;
    float pitch = 1.0f;
    bool loop = false;
    bool playOnAwake = true;
    bool mute = false;
    float minDistance = 1.0f;
    float maxDistance = 500.0f;
    // A mixer group: "Music" or "Effects".
    std::string outputGroup = "Effects";

    // Clamped to 0..1 on read too, like every authored range here.
    float volume() const { return std::clamp(volume_, 0.0f, 1.0f); }
    void setVolume(float v) { volume_ = std::clamp(v, 0.0f, 1.0f); }
    float spatialBlend() const { return std::clamp(spatialBlend_, 0.0f, 1.0f); }
    void setSpatialBlend(float b) { spatialBlend_ = std::clamp(b, 0.0f, 1.0f); }

    bool isPlaying() const { return playing_ && !paused_; }
    bool isPaused() const { return paused_; }
    float time() const { return time_; }
    void setTime(float t);

    // From the start; logs a warning when there is no clip.
    void Play();
    // Plays `clip` once on top of whatever this source plays; does not
    // change isPlaying.
    void PlayOneShot(std::shared_ptr<const AudioClip> oneShot, float volumeScale = 1.0f);
    void Stop();
    void Pause();
    void UnPause();
    const std::vector<OneShot>& oneShots() const { return oneShots_; }

    // Playback by `dt` seconds of game time; Update calls this.
    void Advance(float dt);

    GainInputs GainInputsFor(const AudioMixer& mixer, float listenerVolume, const Vec3& listenerPosition) const;
    // The gain at the scene's active listener with the engine's mixer.
    float CurrentGain() const;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    static void Describe(TypeBuilder<AudioSource>& t);

private:
    void SetMute(bool m) { mute = m; }

    float volume_ = 1.0f;
    float spatialBlend_ = 0.0f;
    float time_ = 0.0f;
    bool playing_ = false;
    bool paused_ = false;
    std::vector<OneShot> oneShots_;
};

}  // namespace busline
