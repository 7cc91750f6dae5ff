#include "sound/SoundDevice.h"

#include <SDL.h>

#include "sound/PcmBuffer.h"
#include "sound/SoundMixer.h"

namespace busline {
namespace {
constexpr std::size_t kFrameBytes = sizeof(float) * SoundMixer::kChannels;
}

SoundDevice::~SoundDevice() { Close(); }

bool SoundDevice::Open() {
    if (isOpen()) return true;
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
    want.samples = 512;
    SDL_AudioSpec have{};
    // No allowed changes: SDL converts to the device's own format itself.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device_ == 0) {
        error_ = std::string("sound: no output device: ") + SDL_GetError();
        Close();
        return false;
    }
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

void SoundDevice::Close() {
    if (device_ != 0) {
        SDL_ClearQueuedAudio(device_);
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

std::size_t SoundDevice::queuedFrames() const { return isOpen() ? SDL_GetQueuedAudioSize(device_) / kFrameBytes : 0; }

bool SoundDevice::Queue(std::span<const float> interleaved) {
    if (!isOpen()) {
        error_ = "sound: queueing on a closed device";
        return false;
    }
    if (interleaved.empty()) return true;
    if (SDL_QueueAudio(device_, interleaved.data(), static_cast<Uint32>(interleaved.size_bytes())) != 0) {
        error_ = std::string("sound: queueing failed: ") + SDL_GetError();
        return false;
    }
    return true;
}

}  // namespace busline
