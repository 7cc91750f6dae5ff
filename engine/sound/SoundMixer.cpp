/*
 * Turns the world's audio sources into stereo samples in two steps. Follow compares each enabled
 * source with the voice kept for it, decides whether its cursors run on or restart, and stores
 * gain, pan, pitch and looping in the voice. Render works from those voices without looking at the
 * world: it moves the cursors, adds the samples up and passes the sum through the limiter. Both
 * steps change the voices, so they must not overlap, and a change to a source is heard only after
 * the next Follow.
 */
#include "sound/SoundMixer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "audio/AudioClip.h"
#include "audio/AudioListener.h"
#include "audio/AudioSource.h"
#include "audio/AudioSystem.h"
#include "core/Engine.h"

namespace busline {
namespace {

// How far a source's time may differ from where plain advancing puts it
// before the mixer treats it as a jump; float rounding stays far below this.
constexpr float kJumpTolerance = 0.002f;

bool SameTime(float actual, float expected, float length, bool loop) {
    float d = std::abs(actual - expected);
    if (loop && length > 0.0f) d = std::min(d, std::abs(length - d));
    return d <= kJumpTolerance;
}

// Where AudioSource::Advance puts a playing source after `step` seconds.
float Advanced(float time, float step, float length, bool loop) {
    const float t = time + step;
    return (loop && length > 0.0f && t >= length) ? std::fmod(t, length) : t;
}

// Moves a cursor by `frames` output frames without sounding it.
void Skip(double& frame, bool& done, std::size_t length, bool loop, double increment, std::size_t frames) {
    // Muted sounds still move on, so unmuting resumes where they would have been. A loop wraps
    // (length 100, frame 90 plus 20 gives 10); any other sound is marked done at its end.
    if (done || length == 0) return;
    frame += increment * static_cast<double>(frames);
    if (frame < static_cast<double>(length)) return;
    if (loop) {
        frame = std::fmod(frame, static_cast<double>(length));
    } else {
        done = true;
    }
}

}  // namespace

void SoundMixer::Mix(Engine& engine, std::span<float> out) {
    Follow(engine);
    Render(out);
}

void SoundMixer::Follow(Engine& engine) {
    ++mixCount_;
    const AudioSystem* system = engine.system<AudioSystem>();
    const AudioMixer& mixer = system ? system->mixer() : defaultMixer_;
    const float listenerVolume = system ? system->listenerVolume() : 1.0f;
    // While this is set, Render skips all voices, so their cursors stand still.
    paused_ = system && system->paused();
    // Sources advanced by deltaTime * pitch during the frame's update, unless
    // the listener is paused; a second look in the same frame expects no change.
    const bool newFrame = engine.clock().frameCount() != lastFrame_;
    lastFrame_ = engine.clock().frameCount();
    const float dt = (newFrame && !paused_) ? engine.clock().deltaTime() : 0.0f;

    World& world = engine.world();
    const AudioListener* listener = AudioListener::Active(world);
    for (AudioSource* source : world.FindObjectsOfType<AudioSource>()) {
        if (!source->enabled()) continue;
        const float step = dt * std::max(source->pitch, 0.0f);
        Voice& voice = VoiceFor(*source);
        // Pausing a source holds only its main clip still; its one-shots are expected to advance
        // by the full step.
        FollowMain(voice, *source, source->isPaused() ? 0.0f : step, engine.log());
        FollowShots(voice, *source, step, engine.log());
        voice.audible = voice.hasMain || !voice.shots.empty();
        if (!voice.audible) continue;
        // Voices without this mark are dropped below: disabled or vanished sources, and those with
        // nothing to play. A source that returns gets a new voice, started at its own current
        // time.
        voice.seen = mixCount_;
        voice.playing = source->isPlaying();
        voice.loop = source->loop;
        voice.increment = std::max(source->pitch, 0.0f);
        // Without a listener nothing fades or pans.
        const Vec3 ears = listener ? listener->transform().position() : source->transform().position();
        voice.gain = muted_ ? 0.0f : ComputeGain(source->GainInputsFor(mixer, listenerVolume, ears));
        voice.pan = PanFor(*source, listener);
        voice.shotLevels.clear();
        // Kept in the order of the source's one-shots, which FollowShots also gives to
        // voice.shots, so one index serves both lists.
        for (const auto& shot : source->oneShots()) voice.shotLevels.push_back(std::max(shot.volumeScale, 0.0f));
    }
    std::erase_if(voices_, [this](const auto& entry) { return entry.second.seen != mixCount_; });
}

void SoundMixer::Render(std::span<float> out) {
    std::fill(out.begin(), out.end(), 0.0f);
    // A trailing sample that does not complete a stereo pair stays at the 0 written above.
    const std::span<float> frames = out.first(out.size() - out.size() % kChannels);
    if (!paused_) {
        for (auto& [key, voice] : voices_) {
            if (voice.audible) RenderVoice(voice, frames);
        }
    }
    limiter_.Process(frames);
    // The limiter already holds the mix under 1; this only guards the device.
    for (float& s : frames) s = std::clamp(s, -1.0f, 1.0f);
}

SoundMixer::Pan SoundMixer::PanFor(const AudioSource& source, const AudioListener* listener) {
    if (!listener) return {};
    const Vec3 toSource = source.transform().position() - listener->transform().position();
    const float distance = glm::length(toSource);
    // Too close to have a direction, and dividing by the distance could divide by zero.
    if (distance <= 1e-4f) return {};
    // Equal power: centred keeps both channels at unity, hard right moves
    // all the power to the right.
    const float side = glm::dot(toSource / distance, listener->transform().right()) * source.spatialBlend();
    const float angle = (std::clamp(side, -1.0f, 1.0f) + 1.0f) * 0.25f * std::numbers::pi_v<float>;
    // The factor of root two makes the centre unity: side 0 gives an angle of 45 degrees and 1.0
    // on both channels, while side 1 gives 0 left and about 1.41 right.
    return {std::cos(angle) * std::numbers::sqrt2_v<float>, std::sin(angle) * std::numbers::sqrt2_v<float>};
}

SoundMixer::Voice& SoundMixer::VoiceFor(AudioSource& source) {
    Voice& voice = voices_[&source];
    // Another source may live where a destroyed one was.
    if (voice.source.get() != &source) voice = Voice{Ref<AudioSource>(source)};
    return voice;
}

SoundMixer::Cursor SoundMixer::StartAt(const AudioClip& clip, float time, Log& log) {
    Cursor c;
    c.clip = &clip;
    c.pcm = bank_.Find(clip, log);
    c.sourceTime = time;
    // Seconds become a sample position: 0.5 s at 48000 is frame 24000. A clip without samples
    // keeps a cursor too, which play skips.
    c.frame = c.pcm ? static_cast<double>(time) * c.pcm->sampleRate : 0.0;
    return c;
}

void SoundMixer::FollowMain(Voice& voice, const AudioSource& source, float step, Log& log) {
    const AudioClip* clip = source.clip.get();
    // A paused source keeps its main cursor, so it can resume from the same sample; a stopped one
    // loses it.
    if (!clip || !(source.isPlaying() || source.isPaused())) {
        voice.hasMain = false;
        return;
    }
    const bool continues = voice.hasMain && voice.main.clip == clip &&
                           SameTime(source.time(), Advanced(voice.main.sourceTime, step, clip->length, source.loop), clip->length, source.loop);
    if (continues) {
        // Only the remembered source time is updated. The read position is left alone, since it
        // follows the output and resetting it each frame would be heard as small jumps.
        voice.main.sourceTime = source.time();
    } else {
        voice.main = StartAt(*clip, source.time(), log);
        voice.hasMain = true;
    }
}

void SoundMixer::FollowShots(Voice& voice, const AudioSource& source, float step, Log& log) {
    // One-shots only ever finish or get added at the end, so the old list
    // matches the new one in order.
    std::vector<Cursor> next;
    std::size_t from = 0;
    for (const auto& shot : source.oneShots()) {
        auto it = std::find_if(voice.shots.begin() + static_cast<std::ptrdiff_t>(from), voice.shots.end(), [&](const Cursor& c) {
            return c.clip == shot.clip.get() && SameTime(shot.time, c.sourceTime + step, shot.clip->length, false);
        });
        if (it != voice.shots.end()) {
            // The search resumes after the match, so two shots of the same clip at the same time
            // cannot claim one cursor. Old cursors passed over belong to finished shots and are
            // not copied.
            from = static_cast<std::size_t>(it - voice.shots.begin()) + 1;
            it->sourceTime = shot.time;
            next.push_back(*it);
        } else {
            next.push_back(StartAt(*shot.clip, shot.time, log));
        }
    }
    voice.shots = std::move(next);
}

void SoundMixer::RenderVoice(Voice& voice, std::span<float> out) {
    const double increment = voice.increment;
    const std::size_t frames = out.size() / kChannels;
    const Pan pan = voice.pan;
    auto play = [&](Cursor& c, bool loop, float level) {
        // Pitch 0 makes no sound and leaves the cursor where it is.
        if (!c.pcm || c.done || increment <= 0.0) return;
        const std::vector<float>& s = c.pcm->samples;
        const std::size_t n = s.size();
        if (level <= 0.0f) {
            Skip(c.frame, c.done, n, loop, increment, frames);
            return;
        }
        const float left = level * pan.left;
        const float right = level * pan.right;
        for (std::size_t f = 0; f < frames; ++f) {
            // The bank returns null for empty buffers, so n is at least 1 here and the wrap below
            // has a valid divisor.
            if (c.frame >= static_cast<double>(n)) {
                if (!loop) {
                    c.done = true;
                    return;
                }
                c.frame = std::fmod(c.frame, static_cast<double>(n));
            }
            const auto i = static_cast<std::size_t>(c.frame);
            const float frac = static_cast<float>(c.frame - static_cast<double>(i));
            const float a = s[i];
            // Blends neighbouring samples: frame 2.25 takes three quarters of s[2] and a quarter
            // of s[3]. After the last sample a loop blends into its first, anything else into
            // silence.
            const float b = i + 1 < n ? s[i + 1] : (loop ? s[0] : 0.0f);
            const float v = a + (b - a) * frac;
            out[kChannels * f] += v * left;
            out[kChannels * f + 1] += v * right;
            c.frame += increment;
        }
    };
    // The main clip sounds only while playing, but one-shots run on through a pause of their
    // source.
    if (voice.hasMain && voice.playing) play(voice.main, voice.loop, voice.gain);
    for (std::size_t k = 0; k < voice.shots.size() && k < voice.shotLevels.size(); ++k) {
        play(voice.shots[k], false, voice.gain * voice.shotLevels[k]);
    }
}

}  // namespace busline
