#pragma once
#include <string>
#include <vector>

#include "sound/SoundDevice.h"
#include "sound/SoundMixer.h"

namespace busline {

class Engine;

// What the app drives: open once with a window (never headless), then one
// Frame per engine tick keeps a short queue of mixed sound ahead of the
// speakers.
class SoundOutput {
public:
    // Enough queued to ride out a slow frame, little enough that a click
    // still lands with its button.
    static constexpr std::size_t kTargetQueuedFrames = kSoundSampleRate * 70 / 1000;

    // False, with error(), when there is no sound output; Frame is then a no-op.
    bool Open();
    void Close();
    bool isOpen() const { return device_.isOpen(); }
    const std::string& error() const { return device_.error(); }

    // After engine.Tick: tops the queue up to kTargetQueuedFrames. The first
    // call also makes the built-in sounds.
    void Frame(Engine& engine);
    // For focus loss: silence without stopping anything.
    void SetMuted(bool muted) { mixer_.setMuted(muted); }

    SoundMixer& mixer() { return mixer_; }
    SoundDevice& device() { return device_; }

private:
    SoundDevice device_;
    SoundMixer mixer_;
    std::vector<float> buffer_;
    bool prewarmed_ = false;
};

}  // namespace busline
