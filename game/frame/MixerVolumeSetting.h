#pragma once
#include <string>

#include "audio/AudioMixer.h"
#include "core/AssetRef.h"
#include "core/Component.h"
#include "core/TypeRegistry.h"
#include "ui/Slider.h"

namespace busline {

// A settings slider tied to one exposed volume of the audio mixer, its value
// kept in the progress store. The stored value goes to the mixer unchanged,
// in decibels (see AudioMixer): the slider runs from -80 (silent) to 0 (full),
// and a fresh install's 0 plays at full volume.
class MixerVolumeSetting : public Component {
public:
    // Optional: without it the stored value is only applied.
    Ref<Slider> Slide;
    // Empty: the mixer the engine already plays through.
    AssetRef<AudioMixer> Mixer;

    void Start() override;

    // Stores the slider's value, when there is a slider, then applies the
    // stored value to the mixer.
    void SetValue();
    void ResetToDefault();

protected:
    template <class T>
    static void DescribeSetting(TypeBuilder<T>& t) {
        t.Field("Slide", &MixerVolumeSetting::Slide)
            .Field("Mixer", &MixerVolumeSetting::Mixer)
            .Op("SetValue", &MixerVolumeSetting::SetValue)
            .Op("ResetToDefault", &MixerVolumeSetting::ResetToDefault);
    }

private:
    virtual float Stored() const = 0;
    virtual void Store(float value) = 0;
    // The exposed mixer parameter.
    virtual const char* parameter() const = 0;

    bool warnedUnexposed_ = false;
};

}  // namespace busline
