#pragma once
#include <atomic>
#include <cstdint>
#include <mutex>
#include <span>
#include <string>

#include "sound/SoundDevice.h"
#include "sound/SoundMixer.h"

namespace busline {

class Engine;

// What the app drives: open once with a window (never headless), then one
// Frame per engine tick. The device's own thread renders the sound as it
// needs it from what the last Frame saw, so a slow frame (a shader compile,
// a scene load) holds no sound back: looping sounds play on and one-shots
// finish; only changes wait for the next Frame.
class SoundOutput {
public:
    SoundOutput() = default;
    ~SoundOutput() { Close(); }
    SoundOutput(const SoundOutput&) = delete;
    SoundOutput& operator=(const SoundOutput&) = delete;

    // False, with error(), when there is no sound output; Frame is then a no-op.
    bool Open();
    void Close();
    bool isOpen() const { return device_.isOpen(); }
    const std::string& error() const { return device_.error(); }

    // After engine.Tick: hands the frame's sources to the device's thread.
    // The first call also makes the built-in sounds.
    void Frame(Engine& engine);
    // For focus loss: silence without stopping anything.
    void SetMuted(bool muted);

    // Stereo frames the device has taken so far.
    std::uint64_t renderedFrames() const { return rendered_.load(); }

    SoundMixer& mixer() { return mixer_; }
    SoundDevice& device() { return device_; }

private:
    void Pull(std::span<float> out);

    SoundDevice device_;
    SoundMixer mixer_;
    std::mutex mutex_;  // between Frame (main thread) and Pull (audio thread)
    std::atomic<std::uint64_t> rendered_{0};
    bool prewarmed_ = false;
};

}  // namespace busline
