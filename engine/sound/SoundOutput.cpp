/*
 * Connects the mixer to the sound device: Frame updates the voices on the caller's thread, Pull
 * renders them on the device's, and one mutex keeps them apart.
 */
#include "sound/SoundOutput.h"

#include "core/Engine.h"

namespace busline {

bool SoundOutput::Open() {
    return device_.Open([this](std::span<float> out) { Pull(out); });
}

// Takes no lock: closing waits for a running Pull, which may itself need the mutex.
void SoundOutput::Close() { device_.Close(); }

void SoundOutput::Pull(std::span<float> out) {
    {
        const std::lock_guard lock(mutex_);
        mixer_.Render(out);
    }
    // Atomic, so it can be counted outside the lock.
    rendered_ += out.size() / SoundMixer::kChannels;
}

void SoundOutput::Frame(Engine& engine) {
    if (!isOpen()) return;
    if (!prewarmed_) {
        // Before the device's thread can need them; the bank only grows.
        const std::lock_guard lock(mutex_);
        mixer_.bank().Prewarm(engine.assets(), engine.log());
        prewarmed_ = true;
    }
    const std::lock_guard lock(mutex_);
    mixer_.Follow(engine);
}

void SoundOutput::SetMuted(bool muted) {
    const std::lock_guard lock(mutex_);
    mixer_.setMuted(muted);
}

}  // namespace busline
