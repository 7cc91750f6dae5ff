#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>

namespace busline {

// The system's sound output: float stereo at kSoundSampleRate. Either fed
// by queueing from the main thread, or, opened with a pull function, asking
// for each block itself on SDL's audio thread (the function must not touch
// game state without its own lock).
class SoundDevice {
public:
    // Fills interleaved stereo samples; runs on SDL's audio thread.
    using Pull = std::function<void(std::span<float>)>;

    SoundDevice() = default;
    ~SoundDevice();
    SoundDevice(const SoundDevice&) = delete;
    SoundDevice& operator=(const SoundDevice&) = delete;

    // Starts SDL audio and opens the default output; false, with error()
    // saying why, when there is none (the game then runs silent).
    bool Open(Pull pull = {});
    void Close();
    bool isOpen() const { return device_ != 0; }
    const std::string& error() const { return error_; }
    // The driver SDL picked ("pulseaudio", "dummy", ...); empty when closed.
    std::string driverName() const;

    // Interleaved stereo frames waiting to be played.
    std::size_t queuedFrames() const;
    // Appends interleaved stereo samples; false (see error()) if SDL refuses.
    bool Queue(std::span<const float> interleaved);

private:
    static void Callback(void* self, std::uint8_t* stream, int bytes);

    Pull pull_;
    std::uint32_t device_ = 0;
    bool subsystemStarted_ = false;
    std::string error_;
};

}  // namespace busline
