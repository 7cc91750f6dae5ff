/*
 * Start and ResetToDefault set the slider and then go through SetValue, which saves the slider's
 * value and sends the stored one to the mixer. Derived classes supply the store access and the
 * parameter name.
 */
#include "frame/MixerVolumeSetting.h"

#include <charconv>

#include "audio/AudioSystem.h"
#include "core/Engine.h"
#include "ui/Slider.h"

namespace busline {
namespace {

// Shortest text that reads back as the same float: "0", "-20", "-12.5".
std::string Text(float value) {
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    // to_chars writes no terminating zero, so the end pointer gives the length.
    return std::string(buffer, result.ptr);
}

}  // namespace

void MixerVolumeSetting::Start() {
    const float stored = Stored();
    world().engine().log().Info("Geting Camera Far Setings 2" + Text(stored));
    // Must come before SetValue, which would otherwise save the slider's old position over the
    // stored value.
    if (Slide) Slide->setValue(stored);
    SetValue();
}

void MixerVolumeSetting::SetValue() {
    Engine& engine = world().engine();
    if (Slide) {
        const float value = Slide->value();
        engine.log().Info("Seting Camera Far Setings " + Text(value));
        Store(value);
    }
    AudioMixer& mixer = AudioSystem::Of(engine).UseMixer(Mixer.get());
    // SetFloat is tested first, so it still runs after the warning was given.
    if (!mixer.SetFloat(parameter(), Stored()) && !warnedUnexposed_) {
        warnedUnexposed_ = true;
        engine.log().Warning(typeName() + " \"" + gameObject().name() + "\": mixer \"" + mixer.name() + "\" exposes no parameter \"" +
                             parameter() + "\"");
    }
}

void MixerVolumeSetting::ResetToDefault() {
    if (Slide) Slide->setValue(0.0f);
    SetValue();
}

}  // namespace busline
