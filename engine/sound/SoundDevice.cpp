/*
 * Opens the default output through SDL and feeds it in one of two ways, fixed at Open. With a pull
 * function, SDL's audio thread calls Callback for each block; without one, the caller pushes
 * samples through Queue. Close undoes whatever part of Open succeeded, so it also serves failed
 * opens and repeated calls.
 */
#include "sound/SoundDevice.h"

#include <SDL.h>

#include "sound/PcmBuffer.h"
#include "sound/SoundMixer.h"

namespace busline {
namespace {
constexpr std::size_t kFrameBytes = sizeof(float) * SoundMixer::kChannels;
}

SoundDevice::~SoundDevice() { Close(); }

void SoundDevice::Callback(void* self, std::uint8_t* stream, int bytes) {
    // SDL counts in bytes: 4096 bytes are 1024 floats, or 512 stereo frames.
    const std::span<float> out(reinterpret_cast<float*>(stream), static_cast<std::size_t>(bytes) / sizeof(float));
    static_cast<SoundDevice*>(self)->pull_(out);
}

bool SoundDevice::Open(Pull pull) {
    // An open device keeps its current pull function; the new one is ignored until after a Close.
    if (isOpen()) return true;
    pull_ = std::move(pull);
    error_.clear();
    if (!subsystemStarted_) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            error_ = std::string("sound: SDL audio did not start: ") + SDL_GetError();
            return false;
        }
        subsystemStarted_ = true;
    }
    SDL_AudioSpec want{};
    want.freq = kSoundSampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = SoundMixer::kChannels;
    // 512 frames at 48000 a second is about 10.7 ms of sound per block.
    want.samples = 512;
    if (pull_) {
        want.callback = &SoundDevice::Callback;
        want.userdata = this;
    }
    SDL_AudioSpec have{};
    // No allowed changes: SDL converts to the device's own format itself.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device_ == 0) {
        error_ = std::string("sound: no output device: ") + SDL_GetError();
        // Gives the audio subsystem back; error_ is already set and Close leaves it alone.
        Close();
        return false;
    }
    // SDL opens devices paused, so nothing plays until this call.
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

void SoundDevice::Close() {
    if (device_ != 0) {
        if (!pull_) SDL_ClearQueuedAudio(device_);
        // Waits for a callback in progress: pull_ is not called after this.
        SDL_CloseAudioDevice(device_);
        device_ = 0;
    }
    if (subsystemStarted_) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        subsystemStarted_ = false;
    }
}

std::string SoundDevice::driverName() const {
    const char* name = isOpen() ? SDL_GetCurrentAudioDriver() : nullptr;
    return name ? name : "";
}

std::size_t SoundDevice::queuedFrames() const { return isOpen() && !pull_ ? SDL_GetQueuedAudioSize(device_) / kFrameBytes : 0; }

bool SoundDevice::Queue(std::span<const float> interleaved) {
    if (!isOpen() || pull_) {
        error_ = isOpen() ? "sound: queueing on a device that pulls its own sound" : "sound: queueing on a closed device";
        return false;
    }
    // Nothing to append counts as success.
    if (interleaved.empty()) return true;
    if (SDL_QueueAudio(device_, interleaved.data(), static_cast<Uint32>(interleaved.size_bytes())) != 0) {
        error_ = std::string("sound: queueing failed: ") + SDL_GetError();
        return false;
    }
    return true;
}

}  // namespace busline
