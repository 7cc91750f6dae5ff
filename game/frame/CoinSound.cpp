/*
 * Sets up a flat audio source at start and plays the clip through it as a one-shot for each Play
 * call.
 */
#include "frame/CoinSound.h"

#include "audio/AudioSource.h"
#include "core/Engine.h"
#include "core/GameObject.h"

namespace busline {

void CoinSound::Start() {
    // Has to come before the source is given its clip below; a clip set in the scene is kept.
    if (!Clip) Clip = {"builtin:coin", AudioClip::LoadAsset(world().engine().assets(), "builtin:coin")};
    auto& audio = gameObject().AddComponent<AudioSource>();
    audio.playOnAwake = false;
    audio.clip = Clip;
    audio.setSpatialBlend(0.0f);
    audio.outputGroup = "Effects";
    Audio = &audio;
}

void CoinSound::Play() {
    if (Audio && Clip) Audio->PlayOneShot(Clip.asset, volume);
}

void CoinSound::Describe(TypeBuilder<CoinSound>& t) {
    t.Field("Clip", &CoinSound::Clip).Field("volume", &CoinSound::volume).Op("Play", &CoinSound::Play);
}

}  // namespace busline
