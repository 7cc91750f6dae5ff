#pragma once
#include <functional>
#include <string>

#include "audio/AudioClip.h"
#include "core/AssetRef.h"
#include "core/Component.h"
#include "core/TypeRegistry.h"

namespace busline {

class AudioSource;

// Gives the control on its object its own click: every press of a button and
// every value change of a drop-down list, slider or toggle plays `Clip` flat
// (2D) through the mixer group `Mixer`. An object that is several kinds of
// control clicks once per event of each kind. One per object.
class ButtonClickSound : public Component {
public:
    AssetRef<AudioClip> Clip;
    // The mixer group the click plays through.
    std::string Mixer = "Effects";
    // Made at start.
    Ref<AudioSource> Audio;

    void Start() override;

    void ProduceSound();
    void ProduceSound(int value);
    void ProduceSound(float value);
    // Clicks played so far; several in one frame still sound as one.
    int soundsProduced() const { return soundsProduced_; }

    static void Describe(TypeBuilder<ButtonClickSound>& t);

private:
    void RegisterOnControls();

    // What the button calls on a press.
    std::function<void()> Action;
    int soundsProduced_ = 0;
};

}  // namespace busline
