#pragma once

namespace busline {

class Engine;
class TypeRegistry;
class AudioSystem;

// Registers the audio component types by their class names.
void RegisterAudioTypes(TypeRegistry& types);
// Adds the engine-wide audio state (mixer, listener volume) if absent.
AudioSystem& InstallAudioSystem(Engine& engine);

}  // namespace busline
