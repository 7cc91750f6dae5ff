#pragma once
#include <algorithm>
#include <cstdint>

#include "audio/AudioMixer.h"
#include "core/EngineSystem.h"

namespace busline {

class Engine;

// Engine-wide sound state: the mixer and the listener's volume and pause,
// so "all sound off" is one value that outlives scenes.
class AudioSystem : public EngineSystem {
public:
    // The mixer every source plays through.
    AudioMixer& mixer() { return mixer_; }
    const AudioMixer& mixer() const { return mixer_; }
    // The live mixer for an authored mixer asset. There is one output mix, so
    // an asset other than the one in use replaces it, keeping the values set
    // on parameters both expose; nullptr keeps the mixer in use.
    AudioMixer& UseMixer(const AudioMixer* asset);

    float listenerVolume() const { return listenerVolume_; }
    void setListenerVolume(float v) { listenerVolume_ = std::clamp(v, 0.0f, 1.0f); }
    // While paused, sources keep their place but do not advance.
    bool paused() const { return paused_; }
    void setPaused(bool p) { paused_ = p; }

    // Increasing numbers for listeners as they are enabled.
    std::uint64_t NextListenerOrder() { return ++listenerOrder_; }

    // The engine's audio system, added on first use.
    static AudioSystem& Of(Engine& engine);

private:
    AudioMixer mixer_;
    float listenerVolume_ = 1.0f;
    bool paused_ = false;
    std::uint64_t listenerOrder_ = 0;
};

}  // namespace busline
