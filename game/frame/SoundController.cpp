/*
 * Creates one audio source for the click on this component's own object at Start and replays it on
 * every ButtonClick. Without a clip, Start makes no source, and ButtonClick does nothing while the
 * reference is empty.
 */
#include "frame/SoundController.h"

#include "audio/AudioSource.h"
#include "core/GameObject.h"

namespace busline {

void SoundController::Start() {
    if (ButtonAudioClip) ButtonAudioSource = &CreateAudioSource(ButtonAudioClip, gameObject());
}

void SoundController::ButtonClick() {
    if (ButtonAudioSource) ButtonAudioSource->Play();
}

AudioSource& SoundController::CreateAudioSource(const AssetRef<AudioClip>& clip, GameObject& object) {
    // Each call adds another source to the object, so callers keep the returned reference instead
    // of calling again.
    auto& source = object.AddComponent<AudioSource>();
    source.playOnAwake = false;
    source.clip = clip;
    source.loop = false;
    // Roll-off is always linear here; the source is 2D unless changed.
    source.Stop();
    return source;
}

void SoundController::Describe(TypeBuilder<SoundController>& t) {
    t.Field("ButtonAudioSource", &SoundController::ButtonAudioSource)
        .Field("ButtonAudioClip", &SoundController::ButtonAudioClip)
        .Op("ButtonClick", &SoundController::ButtonClick);
}

}  // namespace busline
