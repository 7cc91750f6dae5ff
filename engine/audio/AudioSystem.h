#pragma once
#include <algorithm>

#include "audio/AudioMixer.h"
#include "core/EngineSystem.h"

namespace busline {

class Engine;

// Engine-wide sound state: the mixer and the listener's volume and pause,
// so "all sound off" is one value that outlives scenes.
class AudioSystem : public EngineSystem {
public:
    AudioMixer& mixer() { return mixer_; }
    const AudioMixer& mixer() const { return mixer_; }

    float listenerVolume() const { return listenerVolume_; }
    void setListenerVolume(float v) { listenerVolume_ = std::clamp(v, 0.0f, 1.0f); }
    // While paused, sources keep their place but do not advance.
    bool paused() const { return paused_; }
    void setPaused(bool p) { paused_ = p; }

    // The engine's audio system, added on first use.
    static AudioSystem& Of(Engine& engine);

private:
    AudioMixer mixer_;
    float listenerVolume_ = 1.0f;
    bool paused_ = false;
};

}  // namespace busline
