#pragma once
#include <cstdint>
#include <span>
#include <unordered_map>
#include <vector>

#include "audio/AudioMixer.h"
#include "core/Ref.h"
#include "sound/PeakLimiter.h"
#include "sound/SoundBank.h"

namespace busline {

struct AudioClip;
class AudioListener;
class AudioSource;
class Engine;

// Mixes the playing sources of the engine's world into interleaved stereo
// float frames at kSoundSampleRate, without any audio device.
//
// Each source keeps a read cursor here that runs with the output, not with
// game time, so sound stays continuous whatever the frame rate or time scale.
// The cursor jumps back to the source's own time only when the source does
// something other than advance (Play again, setTime, a new clip).
class SoundMixer {
public:
    static constexpr int kChannels = 2;

    // Fills all of `out` (kChannels samples a frame, kept under the limiter's
    // ceiling, so never clipped however many sources play). Call it
    // once a frame after the engine's tick; calling it again within a frame
    // just renders on. The same as Follow, then Render.
    void Mix(Engine& engine, std::span<float> out);

    // The two halves, for an output that renders on the device's own thread:
    // Follow reads the world's sources (the main thread, after each tick);
    // Render plays what the last Follow saw, cursors running on, so a slow
    // frame never leaves the speakers without sound. Render touches no game
    // state; the caller keeps the two from running at once.
    void Follow(Engine& engine);
    void Render(std::span<float> out);

    // Silence that keeps every cursor running, for when the window loses focus.
    void setMuted(bool muted) { muted_ = muted; }
    bool muted() const { return muted_; }

    // Sources being followed (playing, paused or with one-shots running).
    std::size_t voiceCount() const { return voices_.size(); }
    SoundBank& bank() { return bank_; }
    const PeakLimiter& limiter() const { return limiter_; }

private:
    struct Cursor {
        const AudioClip* clip = nullptr;
        const PcmBuffer* pcm = nullptr;
        float sourceTime = 0.0f;  // the source's time when last seen
        double frame = 0.0;       // read position in pcm, in samples
        bool done = false;
    };
    struct Pan {
        float left = 1.0f;
        float right = 1.0f;
    };
    struct Voice {
        Ref<AudioSource> source;
        bool hasMain = false;
        Cursor main;
        std::vector<Cursor> shots;
        std::uint64_t seen = 0;
        // What Render needs of the source, as the last Follow saw it.
        bool audible = false;
        bool playing = false;
        bool loop = false;
        double increment = 1.0;
        float gain = 0.0f;
        Pan pan;
        std::vector<float> shotLevels;
    };

    Voice& VoiceFor(AudioSource& source);
    void FollowMain(Voice& voice, const AudioSource& source, float step, Log& log);
    void FollowShots(Voice& voice, const AudioSource& source, float step, Log& log);
    Cursor StartAt(const AudioClip& clip, float time, Log& log);
    static Pan PanFor(const AudioSource& source, const AudioListener* listener);
    static void RenderVoice(Voice& voice, std::span<float> out);

    SoundBank bank_;
    PeakLimiter limiter_;
    AudioMixer defaultMixer_;
    std::unordered_map<const AudioSource*, Voice> voices_;
    std::int64_t lastFrame_ = -1;
    std::uint64_t mixCount_ = 0;
    bool muted_ = false;
    bool paused_ = false;
};

}  // namespace busline
