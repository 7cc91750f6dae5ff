#pragma once
#include "audio/AudioClip.h"
#include "core/AssetRef.h"
#include "core/Component.h"
#include "core/TypeRegistry.h"

namespace busline {

class AudioSource;
class GameObject;

// Owns the interface click that scene buttons and screen handlers play.
class SoundController : public Component {
public:
    Ref<AudioSource> ButtonAudioSource;
    AssetRef<AudioClip> ButtonAudioClip;

    void Start() override;

    // The click, from its start.
    void ButtonClick();
    // A stopped, non-looping source on `object` that waits to be played.
    AudioSource& CreateAudioSource(const AssetRef<AudioClip>& clip, GameObject& object);

    static void Describe(TypeBuilder<SoundController>& t);
};

}  // namespace busline
