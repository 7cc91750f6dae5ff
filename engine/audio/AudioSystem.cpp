/*
 * Creates the engine's shared audio state on demand and swaps its mixer by name.
 */
#include "audio/AudioSystem.h"

#include <memory>

#include "core/Engine.h"

namespace busline {

AudioSystem& AudioSystem::Of(Engine& engine) {
    if (AudioSystem* s = engine.system<AudioSystem>()) return *s;
    return engine.AddSystem(std::make_unique<AudioSystem>());
}

AudioMixer& AudioSystem::UseMixer(const AudioMixer* asset) {
    if (asset && asset->name() != mixer_.name()) {
        AudioMixer next = *asset;
        // Set values are carried over before the old mixer is overwritten; assigning in place
        // keeps references to the mixer valid.
        next.CopySetValuesFrom(mixer_);
        mixer_ = std::move(next);
    }
    return mixer_;
}

}  // namespace busline
