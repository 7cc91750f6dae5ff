#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace busline {

// The system's sound output: float stereo at kSoundSampleRate, fed by
// queueing from the main thread, so no audio thread ever reads game state.
class SoundDevice {
public:
    SoundDevice() = default;
    ~SoundDevice();
    SoundDevice(const SoundDevice&) = delete;
    SoundDevice& operator=(const SoundDevice&) = delete;

    // Starts SDL audio and opens the default output; false, with error()
    // saying why, when there is none (the game then runs silent).
    bool Open();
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
    std::uint32_t device_ = 0;
    bool subsystemStarted_ = false;
    std::string error_;
};

}  // namespace busline
