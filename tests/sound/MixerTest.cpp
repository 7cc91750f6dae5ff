/*
 * Plays built-in clips in small scenes, mixes them straight into sample buffers and compares the
 * numbers, with no audio device involved. Game time moves with Engine::Tick and sound with Mix, so
 * the order and size of the two calls are part of what a test checks. Many tests mix a second
 * scene, or the same scene through a second mixer, as the reference. The limiter on the summed
 * output is checked through the mixer and then on its own.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "SoundScene.h"
#include "sound/PeakLimiter.h"

namespace busline::test {
namespace {

constexpr std::size_t kSecond = 48000;

// Index of the last frame with any sound, or -1.
long LastAudibleFrame(const std::vector<float>& s) {
    // Testing before the decrement lets the unsigned index reach 0 without wrapping, and an empty
    // buffer falls through to -1. Dividing by the channel count turns a sample index into a frame.
    for (std::size_t i = s.size(); i-- > 0;) {
        if (s[i] != 0.0f) return static_cast<long>(i / SoundMixer::kChannels);
    }
    return -1;
}

TEST(SoundMixer, VolumeScalesTheAmplitude) {
    SoundScene full;
    full.Source("builtin:engine");
    SoundScene half;
    half.Source("builtin:engine").setVolume(0.5f);
    const auto a = full.Mix(4800);
    const auto b = half.Mix(4800);
    ASSERT_GT(Peak(a), 0.3f);
    // An exact half holds only while the limiter leaves both mixes alone, so the clip has to stay
    // below the ceiling at full volume.
    for (std::size_t i = 0; i < a.size(); ++i) ASSERT_NEAR(b[i], 0.5f * a[i], 1e-6f) << i;
}

TEST(SoundMixer, SilentCases) {
    struct Case {
        const char* what;
        // Runs after Source has called Play, so each case silences a sound that has already been
        // started.
        std::function<void(SoundScene&, AudioSource&)> apply;
    };
    const Case cases[] = {
        {"source mute", [](SoundScene&, AudioSource& s) { s.mute = true; }},
        {"volume 0", [](SoundScene&, AudioSource& s) { s.setVolume(0.0f); }},
        {"listener volume 0", [](SoundScene& sc, AudioSource&) { sc.audio.setListenerVolume(0.0f); }},
        {"Master at -80 dB", [](SoundScene& sc, AudioSource&) { sc.audio.mixer().SetFloat("MasterVolume", -80.0f); }},
        {"Effects at -80 dB", [](SoundScene& sc, AudioSource&) { sc.audio.mixer().SetFloat("EffectsVolume", -80.0f); }},
        {"source paused", [](SoundScene&, AudioSource& s) { s.Pause(); }},
        {"listener paused", [](SoundScene& sc, AudioSource&) { sc.audio.setPaused(true); }},
        {"stopped", [](SoundScene&, AudioSource& s) { s.Stop(); }},
        {"3D beyond max distance", [](SoundScene&, AudioSource& s) {
             // Without full blend the source is 2D and its position would not matter. At 60 units
             // it lies beyond the maximum of 50.
             s.setSpatialBlend(1.0f);
             s.maxDistance = 50.0f;
             s.transform().setPosition(Vec3(0, 0, 60));
         }},
    };
    for (const auto& c : cases) {
        SoundScene scene;
        AudioSource& s = scene.Source("builtin:engine");
        c.apply(scene, s);
        // Compared with exactly zero, so -80 dB has to mean off: as a plain gain it would be
        // 10^(-80/20) = 0.0001 and leave faint samples behind.
        EXPECT_EQ(Peak(scene.Mix(4800)), 0.0f) << c.what;
    }
    // The music group's level leaves effects alone.
    SoundScene scene;
    scene.Source("builtin:engine");
    scene.audio.mixer().SetFloat("MusicVolume", -80.0f);
    EXPECT_GT(Peak(scene.Mix(4800)), 0.3f);
}

TEST(SoundMixer, MixerGroupDecibelsScaleTheAmplitude) {
    SoundScene full;
    full.Source("builtin:engine").outputGroup = "Music";
    SoundScene quiet;
    quiet.Source("builtin:engine").outputGroup = "Music";
    quiet.audio.mixer().SetFloat("MusicVolume", -20.0f);
    // -20 dB is an amplitude factor of 10^(-20/20) = 0.1. The ratio of the two levels shows it
    // without knowing how loud the clip is.
    EXPECT_NEAR(ChannelRms(quiet.Mix(kSecond), 0) / ChannelRms(full.Mix(kSecond), 0), 0.1f, 1e-4f);
}

TEST(SoundMixer, PitchTwoPlaysAClipInHalfTheTimeAndItStopsAtItsEnd) {
    for (float pitch : {1.0f, 2.0f, 0.5f}) {
        SoundScene scene;
        AudioSource& door = scene.Source("builtin:door");
        door.pitch = pitch;
        // Three seconds cover the slowest case: at pitch 0.5 the 1.2 s clip lasts 2.4 s.
        const auto out = scene.Mix(3 * kSecond);
        // In frames this gives 57600 at pitch 1, 28800 at pitch 2 and 115200 at pitch 0.5.
        const float expected = 1.2f * kSecond / pitch;
        EXPECT_NEAR(static_cast<float>(LastAudibleFrame(out)), expected, 4.0f) << "pitch " << pitch;
        // Nothing more once the end is reached.
        EXPECT_EQ(Peak(scene.Mix(4800)), 0.0f) << "pitch " << pitch;
    }
}

TEST(SoundMixer, LoopingSourceWraps) {
    SoundScene scene;
    scene.Source("builtin:engine").loop = true;
    const auto out = scene.Mix(5 * kSecond);
    // Two seconds counted in samples, 192000, because the buffer is interleaved. The loop below
    // compares the first second with the one that starts here.
    const std::size_t loop = 2 * kSecond * SoundMixer::kChannels;
    ASSERT_GT(Peak(out), 0.3f);
    for (std::size_t i = 0; i < loop / 2; ++i) ASSERT_NEAR(out[loop + i], out[i], 1e-5f) << i;
    // The last 2400 frames lie near the 5 s mark, so the sound must have wrapped more than once to
    // be heard there.
    EXPECT_GT(Peak({out.end() - 4800, out.end()}), 0.3f);
}

TEST(SoundMixer, PansFromTheListenersRight) {
    struct Case {
        const char* what;
        Vec3 position;
        float listenerYaw;
        float blend;
        int louder;  // -1 left, 0 even, 1 right
    };
    const Case cases[] = {
        {"to the right", {5, 0, 0}, 0, 1, 1},
        {"to the left", {-5, 0, 0}, 0, 1, -1},
        {"ahead", {0, 0, 5}, 0, 1, 0},
        {"2D ignores position", {5, 0, 0}, 0, 0, 0},
        // Turned right by 90 degrees, the listener has +Z on its left.
        {"ahead of a turned listener", {0, 0, 5}, 90, 1, -1},
    };
    for (const auto& c : cases) {
        SoundScene scene;
        scene.listener.transform().setEulerAngles(Vec3(0, c.listenerYaw, 0));
        AudioSource& s = scene.Source("builtin:rain", c.position);
        s.setSpatialBlend(c.blend);
        // Each placed source is 5 units away, inside this distance, so the cases differ in
        // direction and not in range.
        s.minDistance = 10.0f;
        const auto out = scene.Mix(kSecond / 4);
        const float left = ChannelRms(out, 0);
        const float right = ChannelRms(out, 1);
        // Silence would pass the even case below, so some sound has to be there first.
        ASSERT_GT(left + right, 0.05f) << c.what;
        if (c.louder == 0) {
            EXPECT_NEAR(left, right, 1e-3f * (left + right)) << c.what;
        } else {
            // The louder side is always on top. If the other side is fully silent the division
            // gives infinity, which still passes.
            const float ratio = c.louder > 0 ? right / left : left / right;
            EXPECT_GT(ratio, 4.0f) << c.what;
        }
    }
}

TEST(SoundMixer, OneShotsPlayOnTopAtTheirScaleAndEnd) {
    SoundScene scene;
    GameObject& o = scene.engine.world().Create("Till");
    auto& till = o.AddComponent<AudioSource>();
    // The source has no clip of its own. The one-shot brings its clip along, and isPlaying stays
    // false because it does not report one-shots.
    till.PlayOneShot(scene.Clip("builtin:coin"), 0.5f);
    SoundScene reference;
    reference.engine.world().Create("Till").AddComponent<AudioSource>().PlayOneShot(reference.Clip("builtin:coin"), 1.0f);

    const auto half = scene.Mix(kSecond / 2);
    const auto full = reference.Mix(kSecond / 2);
    EXPECT_FALSE(till.isPlaying());
    EXPECT_GT(Peak(full), 0.3f);
    for (std::size_t i = 0; i < full.size(); ++i) ASSERT_NEAR(half[i], 0.5f * full[i], 1e-6f) << i;
    // The coin lasts 0.4 s, 19200 frames, so the half second mixed above contains its end.
    EXPECT_NEAR(static_cast<float>(LastAudibleFrame(full)), 0.4f * kSecond, 4.0f);
}

TEST(SoundMixer, TickingGameTimeDoesNotRestartSounds) {
    // Mixing frame by frame while the sources advance in game time sounds the
    // same as one long mix: the mixer follows, it does not jump. Each frame
    // mixes a little more than a frame's worth, as a filling queue does.
    SoundScene ticking;
    SoundScene still;
    for (SoundScene* s : {&ticking, &still}) {
        s->Source("builtin:engine").loop = true;
        s->Source("builtin:indicator").PlayOneShot(s->Clip("builtin:coin"));
    }
    // 30 pieces of 900 frames in a single call, 27000 in all, to match the total of the loop
    // below.
    const auto whole = still.Mix(30 * 900);
    std::vector<float> pieces;
    for (int frame = 0; frame < 30; ++frame) {
        // The first piece is mixed before any tick, as in the still scene. By the last piece 29
        // ticks have moved the game 23200 frames while 26100 are already mixed, so the mixer has
        // to accept a lead of 2900 frames, about 60 ms, without seeking back.
        if (frame > 0) ticking.engine.Tick(1.0f / 60.0f);
        const auto piece = ticking.Mix(900);
        pieces.insert(pieces.end(), piece.begin(), piece.end());
    }
    ASSERT_EQ(pieces.size(), whole.size());
    for (std::size_t i = 0; i < whole.size(); ++i) ASSERT_NEAR(pieces[i], whole[i], 1e-5f) << i;
}

TEST(SoundMixer, PlayAgainRestartsTheSound) {
    SoundScene scene;
    AudioSource& door = scene.Source("builtin:door");
    scene.engine.Tick(1.0f / 60.0f);
    const auto first = scene.Mix(800);
    // Twenty frames put the 1.2 s clip about a third of a second in, so Play below interrupts a
    // sound that is still running.
    for (int i = 0; i < 20; ++i) {
        scene.engine.Tick(1.0f / 60.0f);
        scene.Mix(800);
    }
    door.Play();
    // One tick and then one mix, the same steps that led to `first`, so the two pieces can be
    // compared sample by sample.
    scene.engine.Tick(1.0f / 60.0f);
    const auto again = scene.Mix(800);
    for (std::size_t i = 0; i < first.size(); ++i) ASSERT_NEAR(again[i], first[i], 1e-6f) << i;
}

TEST(SoundMixer, FocusMuteSilencesWhileEverythingKeepsItsTime) {
    SoundScene scene;
    AudioSource& engineHum = scene.Source("builtin:engine");
    engineHum.loop = true;
    // A second mixer follows the same scene without being muted. It shows where the sound should
    // be when the mute ends.
    SoundMixer unmuted;
    scene.mixer.setMuted(true);
    for (int frame = 0; frame < 30; ++frame) {
        scene.engine.Tick(1.0f / 60.0f);
        EXPECT_EQ(Peak(scene.Mix(800)), 0.0f);
        // The samples are dropped. The call is there to move the reference mixer on by the same
        // 800 frames as the muted one.
        scene.MixWith(unmuted, 800);
    }
    EXPECT_TRUE(engineHum.isPlaying());
    // 30 ticks of 1/60 s make 0.5 s, so the mute has not held up the source's own clock.
    EXPECT_NEAR(engineHum.time(), 0.5f, 1e-4f);
    scene.mixer.setMuted(false);
    scene.engine.Tick(1.0f / 60.0f);
    const auto back = scene.Mix(800);
    const auto reference = scene.MixWith(unmuted, 800);
    EXPECT_GT(Peak(back), 0.3f);
    // Fails if the muted mixer had stood still or started over, since its first audible piece
    // would then come from another place in the clip.
    for (std::size_t i = 0; i < back.size(); ++i) ASSERT_NEAR(back[i], reference[i], 1e-6f) << i;
}

TEST(SoundMixer, ForgetsDestroyedSourcesAndLimitsTheSum) {
    SoundScene scene;
    for (int i = 0; i < 6; ++i) scene.Source("builtin:engine").loop = true;
    const auto loud = scene.Mix(4800);
    EXPECT_EQ(scene.mixer.voiceCount(), 6u);
    EXPECT_LE(Peak(loud), PeakLimiter::kCeiling);
    // The lower bound makes sure the limiter turns the sum down to near the ceiling and no
    // further.
    EXPECT_GT(Peak(loud), 0.9f);
    for (AudioSource* s : scene.engine.world().FindObjectsOfType<AudioSource>()) scene.engine.world().Destroy(s->gameObject());
    // The mixer learns of the destroyed sources when it next mixes the world, so the voice count
    // is read only after this tick and a further Mix.
    scene.engine.Tick(1.0f / 60.0f);
    EXPECT_EQ(Peak(scene.Mix(4800)), 0.0f);
    EXPECT_EQ(scene.mixer.voiceCount(), 0u);
}

}  // namespace
}  // namespace busline::test

namespace busline::test {
namespace {

// Samples of interleaved stereo at (or a hair under) the limiter's ceiling:
// a hard-clipped mix has runs of them, a limited one only the odd peak.
std::size_t SamplesAtCeiling(const std::vector<float>& s) {
    // The margin of 0.0001 also catches samples that rounding left just below the ceiling.
    return static_cast<std::size_t>(std::count_if(s.begin(), s.end(), [](float v) { return std::abs(v) >= PeakLimiter::kCeiling - 1e-4f; }));
}

// Mixes 800 frames per step, which is 1/60 s at 48 kHz, so sound and game time advance together.
// The first step does not tick, so the result begins at the very start of the sounds.
std::vector<float> MixFrames(SoundScene& scene, int frames) {
    std::vector<float> all;
    for (int f = 0; f < frames; ++f) {
        if (f > 0) scene.engine.Tick(1.0f / 60.0f);
        const auto piece = scene.Mix(800);
        all.insert(all.end(), piece.begin(), piece.end());
    }
    return all;
}

TEST(SoundMixer, SixteenSourcesAtOnceStayUnderTheCeilingWithoutClipping) {
    // Everything the game can play at once, each at full volume, plus extra
    // clicks and coins landing together: far more than 1.0 summed.
    const char* clips[] = {"builtin:engine", "builtin:rain",  "builtin:music", "builtin:thunder", "builtin:door",  "builtin:door",
                           "builtin:coin",   "builtin:coin",  "builtin:click", "builtin:click",   "builtin:indicator", "builtin:engine",
                           "builtin:rain",   "builtin:music", "builtin:thunder", "builtin:engine"};
    SoundScene scene;
    // Looping keeps short clips such as the click sounding for the whole two seconds, so the sum
    // stays crowded throughout.
    for (const char* clip : clips) scene.Source(clip).loop = true;
    const auto out = MixFrames(scene, 120);
    EXPECT_LE(Peak(out), PeakLimiter::kCeiling);
    EXPECT_GT(ChannelRms(out, 0), 0.1f);
    // 120 steps of 800 stereo frames are 192000 samples, so fewer than 192 may touch the ceiling.
    EXPECT_LT(SamplesAtCeiling(out), out.size() / 1000) << "squared-off peaks";
}

TEST(SoundMixer, ALimitedMixKeepsItsShape) {
    // Sixteen hums in step are one hum sixteen times over: once the limiter has
    // settled, the output is the single hum scaled, not a flattened copy.
    SoundScene one;
    one.Source("builtin:engine").loop = true;
    SoundScene sixteen;
    for (int i = 0; i < 16; ++i) sixteen.Source("builtin:engine").loop = true;
    const auto single = MixFrames(one, 120);
    const auto loud = MixFrames(sixteen, 120);
    ASSERT_EQ(single.size(), loud.size());
    // A quarter of the buffer is the first half second, left out because the gain is still moving
    // there.
    const std::size_t settled = single.size() / 4;
    std::size_t at = settled;
    // Finds the loudest sample of the single hum. Dividing there keeps the divisor well away from
    // zero and gives the most exact scale.
    for (std::size_t i = settled; i < single.size(); ++i) at = std::abs(single[i]) > std::abs(single[at]) ? i : at;
    const float scale = loud[at] / single[at];
    EXPECT_NEAR(std::abs(loud[at]), PeakLimiter::kCeiling, 1e-3f) << "the loudest moment sits at the ceiling";
    // One scale has to fit the remaining second and a half, so a gain that pumped with the wave
    // would fail as well as a clipped peak.
    for (std::size_t i = settled; i < single.size(); ++i) ASSERT_NEAR(loud[i], scale * single[i], 1e-4f) << i;
}

TEST(PeakLimiter, PassesQuietSoundLimitsLoudSoundAndRecovers) {
    PeakLimiter limiter;
    auto tone = [](float amplitude, std::size_t frames) {
        std::vector<float> s(frames * 2);
        // The same value goes to both channels, so the peak equals the amplitude on either side.
        for (std::size_t f = 0; f < frames; ++f) s[2 * f] = s[2 * f + 1] = amplitude * std::sin(2.0f * 3.14159265f * 440.0f * f / 48000.0f);
        return s;
    };
    auto quiet = tone(0.5f, 4800);
    const auto quietIn = quiet;
    limiter.Process(quiet);
    // Exact equality: below the ceiling the samples must come through unchanged, not merely close.
    EXPECT_EQ(quiet, quietIn);

    auto loud = tone(4.0f, 4800);
    limiter.Process(loud);
    EXPECT_LE(Peak(loud), PeakLimiter::kCeiling);
    // A peak of 4.0 has to be multiplied by a quarter of the ceiling to fit under it. The same
    // limiter carries this gain into the calls below, so their order matters.
    EXPECT_NEAR(limiter.gain(), PeakLimiter::kCeiling / 4.0f, 1e-3f);

    // Held a moment, then back to full within two seconds of quiet.
    auto after = tone(0.5f, 2400);
    // 2400 frames are 50 ms. The tone would fit at full gain, so a gain that is still low shows
    // the hold and not a need to limit.
    limiter.Process(after);
    EXPECT_NEAR(limiter.gain(), PeakLimiter::kCeiling / 4.0f, 1e-3f) << "still holding";
    auto longer = tone(0.5f, 96000);
    limiter.Process(longer);
    EXPECT_GT(limiter.gain(), 0.99f);
}

}  // namespace
}  // namespace busline::test
