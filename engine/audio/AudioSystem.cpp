#include "audio/AudioSystem.h"

#include <memory>

#include "core/Engine.h"

namespace busline {

AudioSystem& AudioSystem::Of(Engine& engine) {
    if (AudioSystem* s = engine.system<AudioSystem>()) return *s;
    return engine.AddSystem(std::make_unique<AudioSystem>());
}

}  // namespace busline
