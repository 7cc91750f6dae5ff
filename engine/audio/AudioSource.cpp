/*
 * Keeps a source's playback position and works out its gain; no samples are produced here. Update
 * passes the frame time to Advance unless the audio system is paused, and Advance moves the main
 * clip and the one-shots. GainInputsFor gathers the values for ComputeGain, and CurrentGain
 * supplies it with the mixer and listener in use. Enabling may start the clip, and disabling stops
 * everything.
 */
#include "audio/AudioSource.h"

#include <cmath>

#include "audio/AudioListener.h"
#include "audio/AudioMixer.h"
#include "audio/AudioSystem.h"
#include "core/Engine.h"

namespace busline {

void AudioSource::setTime(float t) {
    const float length = clip ? clip->length : 0.0f;
    // With no clip the length is 0, so the position is 0; moving the position does not start or
    // stop playback.
    time_ = std::clamp(t, 0.0f, length);
}

void AudioSource::Play() {
    if (!clip) {
        world().engine().log().Warning("AudioSource \"" + gameObject().name() + "\": Play without a clip");
        return;
    }
    playing_ = true;
    paused_ = false;
    time_ = 0.0f;
}

void AudioSource::PlayOneShot(std::shared_ptr<const AudioClip> oneShot, float volumeScale) {
    if (!oneShot) return;
    oneShots_.push_back({std::move(oneShot), volumeScale, 0.0f});
}

void AudioSource::Stop() {
    playing_ = false;
    paused_ = false;
    time_ = 0.0f;
    oneShots_.clear();
}

void AudioSource::Pause() {
    if (playing_) paused_ = true;
}

void AudioSource::UnPause() { paused_ = false; }

void AudioSource::Advance(float dt) {
    // A negative pitch counts as 0: playback holds its place and never runs backwards.
    const float step = dt * std::max(pitch, 0.0f);
    if (isPlaying()) {
        const float length = clip ? clip->length : 0.0f;
        time_ += step;
        if (time_ >= length) {
            // A clip of no length cannot loop, since fmod by 0 gives NaN. Otherwise the overshoot
            // is kept: 2.5 in a clip of 2 seconds goes on from 0.5.
            if (loop && length > 0.0f) {
                time_ = std::fmod(time_, length);
            } else {
                playing_ = false;
                time_ = 0.0f;
            }
        }
    }
    // One-shots move on whether the main clip is playing, paused or at its end, and share its
    // pitch.
    for (auto& shot : oneShots_) shot.time += step;
    std::erase_if(oneShots_, [](const OneShot& s) { return s.time >= s.clip->length; });
}

GainInputs AudioSource::GainInputsFor(const AudioMixer& mixer, float listenerVolume, const Vec3& listenerPosition) const {
    GainInputs in;
    in.volume = volume();
    in.mute = mute;
    in.groupDb = mixer.GroupVolumeDb(outputGroup);
    in.listenerVolume = listenerVolume;
    in.spatialBlend = spatialBlend();
    in.minDistance = minDistance;
    in.maxDistance = maxDistance;
    in.distance = glm::length(transform().position() - listenerPosition);
    return in;
}

float AudioSource::CurrentGain() const {
    const AudioSystem* system = world().engine().system<AudioSystem>();
    // Stands in when the engine has no audio system yet; unlike AudioSystem::Of, this lookup does
    // not add one.
    const AudioMixer defaults;
    const AudioListener* listener = AudioListener::Active(world());
    // Without a listener nothing fades with distance.
    const Vec3 ears = listener ? listener->transform().position() : transform().position();
    return ComputeGain(GainInputsFor(system ? system->mixer() : defaults, system ? system->listenerVolume() : 1.0f, ears));
}

void AudioSource::OnEnable() {
    if (playOnAwake && clip) Play();
}

// Stop also rewinds and drops the one-shots, so a source enabled again does not resume where it
// was.
void AudioSource::OnDisable() { Stop(); }

void AudioSource::Update() {
    const AudioSystem* system = world().engine().system<AudioSystem>();
    if (system && system->paused()) return;
    Advance(world().engine().clock().deltaTime());
}

void AudioSource::Describe(TypeBuilder<AudioSource>& t) {
    t.Field("clip", &AudioSource::clip)
        .Field("volume", &AudioSource::volume_)
        .Field("pitch", &AudioSource::pitch)
        .Field("loop", &AudioSource::loop)
        .Field("playOnAwake", &AudioSource::playOnAwake)
        .Field("mute", &AudioSource::mute)
        .Field("spatialBlend", &AudioSource::spatialBlend_)
        .Field("minDistance", &AudioSource::minDistance)
        .Field("maxDistance", &AudioSource::maxDistance)
        .Field("outputGroup", &AudioSource::outputGroup)
        .Op("Play", &AudioSource::Play)
        .Op("Stop", &AudioSource::Stop)
        .Op("Pause", &AudioSource::Pause)
        .Op("UnPause", &AudioSource::UnPause)
        .Op("SetVolume", &AudioSource::setVolume)
        .Op("SetMute", &AudioSource::SetMute);
}

}  // namespace busline
