/*
 * Makes the source and listener components known to the type registry, and offers start-up code
 * the lookup that adds the audio system.
 */
#include "audio/AudioTypes.h"

#include "audio/AudioListener.h"
#include "audio/AudioSource.h"
#include "audio/AudioSystem.h"
#include "core/TypeRegistry.h"

namespace busline {

void RegisterAudioTypes(TypeRegistry& types) {
    types.Add<AudioSource>("AudioSource");
    types.Add<AudioListener>("AudioListener");
}

AudioSystem& InstallAudioSystem(Engine& engine) { return AudioSystem::Of(engine); }

}  // namespace busline
