/*
 * Hooks one click sound to the controls that share its object. Start registers the listeners and
 * then builds the audio source; each event ends in ProduceSound(), which counts it and plays
 * through that source.
 */
#include "frame/ButtonClickSound.h"

#include "audio/AudioSource.h"
#include "core/GameObject.h"
#include "ui/Button.h"
#include "ui/Dropdown.h"
#include "ui/Slider.h"
#include "ui/Toggle.h"

namespace busline {

void ButtonClickSound::Start() {
    RegisterOnControls();
    auto& audio = gameObject().AddComponent<AudioSource>();
    audio.playOnAwake = false;
    audio.clip = Clip;
    audio.setSpatialBlend(0.0f);
    audio.outputGroup = Mixer;
    Audio = &audio;
}

void ButtonClickSound::RegisterOnControls() {
    if (auto* button = gameObject().GetComponent<Button>()) {
        // Holds a Ref rather than a bare pointer, so a press that comes after this component is
        // gone does nothing.
        Action = [self = Ref<ButtonClickSound>(this)] {
            if (self) self->ProduceSound();
        };
        button->onClickListeners.push_back(Action);
    }
    // Value-change events take bindings only; the operation without an
    // argument accepts whatever value the control sends.
    const UiBinding onChange{&gameObject(), typeName(), "ProduceSound", {}};
    if (auto* dropdown = gameObject().GetComponent<Dropdown>()) dropdown->onValueChanged.push_back(onChange);
    if (auto* slider = gameObject().GetComponent<Slider>()) slider->onValueChanged.push_back(onChange);
    if (auto* toggle = gameObject().GetComponent<Toggle>()) toggle->onValueChanged.push_back(onChange);
}

void ButtonClickSound::ProduceSound() {
    // Counted even when there is no source to play through.
    ++soundsProduced_;
    if (Audio) Audio->Play();
}

void ButtonClickSound::ProduceSound(int) { ProduceSound(); }

void ButtonClickSound::ProduceSound(float) { ProduceSound(); }

void ButtonClickSound::Describe(TypeBuilder<ButtonClickSound>& t) {
    // ProduceSound has three overloads, so the cast picks the one without an argument, which is
    // the one the value-change bindings need.
    t.Field("Clip", &ButtonClickSound::Clip)
        .Field("Mixer", &ButtonClickSound::Mixer)
        .Field("Audio", &ButtonClickSound::Audio)
        .Op("ProduceSound", static_cast<void (ButtonClickSound::*)()>(&ButtonClickSound::ProduceSound));
}

}  // namespace busline
