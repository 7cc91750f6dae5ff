/*
 * Forwards volume and pause to the current engine's AudioSystem, and picks the listener that is
 * heard by the number each one draws when enabled.
 */
#include "audio/AudioListener.h"

#include "audio/AudioSystem.h"
#include "core/Engine.h"

namespace busline {

float AudioListener::volume() { return AudioSystem::Of(Engine::Current()).listenerVolume(); }

void AudioListener::setVolume(float v) { AudioSystem::Of(Engine::Current()).setListenerVolume(v); }

bool AudioListener::pause() { return AudioSystem::Of(Engine::Current()).paused(); }

void AudioListener::setPause(bool p) { AudioSystem::Of(Engine::Current()).setPaused(p); }

AudioListener* AudioListener::Active(const World& world) {
    AudioListener* latest = nullptr;
    for (AudioListener* l : world.FindObjectsOfType<AudioListener>()) {
        // The highest number wins whatever order the search returns; a listener that is switched
        // off is passed over.
        if (l->enabled() && (!latest || l->enabledOrder_ > latest->enabledOrder_)) latest = l;
    }
    return latest;
}

// A fresh number on every enable puts a listener that is switched back on ahead of the others.
void AudioListener::OnEnable() { enabledOrder_ = AudioSystem::Of(world().engine()).NextListenerOrder(); }

void AudioListener::Describe(TypeBuilder<AudioListener>& t) {
    t.Op("SetVolume", &AudioListener::SetVolume).Op("SetSoundOn", &AudioListener::SetSoundOn).Op("SetPause", &AudioListener::SetPause);
}

}  // namespace busline
