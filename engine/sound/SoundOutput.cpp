#include "sound/SoundOutput.h"

#include "core/Engine.h"

namespace busline {

bool SoundOutput::Open() { return device_.Open(); }

void SoundOutput::Close() { device_.Close(); }

void SoundOutput::Frame(Engine& engine) {
    if (!isOpen()) return;
    if (!prewarmed_) {
        mixer_.bank().Prewarm(engine.assets(), engine.log());
        prewarmed_ = true;
    }
    const std::size_t queued = device_.queuedFrames();
    const std::size_t frames = queued < kTargetQueuedFrames ? kTargetQueuedFrames - queued : 0;
    // Mix even when nothing is needed, so the cursors see this frame's changes.
    buffer_.resize(frames * SoundMixer::kChannels);
    mixer_.Mix(engine, buffer_);
    if (!device_.Queue(buffer_)) {
        engine.log().Error(device_.error());
        Close();
    }
}

}  // namespace busline
