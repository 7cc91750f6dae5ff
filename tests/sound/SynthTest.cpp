/*
 * Renders the built-in sound generators directly and measures the samples, so a change in level,
 * pitch or loop seam fails a test instead of waiting for someone to hear it. The checks go from
 * general to specific: first every generator for length, range and repeatability, then loop seams
 * and one-shot endings, then how engine and thunder sound over time. The last test looks clips up
 * through a SoundBank, which hands out rendered sound by pointer. The measuring helpers turn
 * seconds into indices at 48000 samples a second, the rate the first test pins.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "audio/AudioClip.h"
#include "core/Engine.h"
#include "sound/SoundBank.h"
#include "sound/SoundSynth.h"

namespace busline::test {
namespace {

// A generator not listed here is held to the one-shot rule, so a new looping sound must be added
// or the seam test will demand that it end near zero.
bool IsLoop(std::string_view g) { return g == "engine" || g == "indicator" || g == "rain" || g == "music" || g == "horn"; }

TEST(SoundSynth, EveryBuiltinClipRendersAtItsLengthAudibleInRangeAndRepeatable) {
    Engine engine({.assetsDir = std::filesystem::temp_directory_path(), .echoLog = false});
    // An empty list would let the loop below pass without checking anything.
    ASSERT_EQ(SoundSynth::Generators().size(), 9u);
    for (std::string_view g : SoundSynth::Generators()) {
        SCOPED_TRACE(std::string(g));
        const auto clip = AudioClip::LoadAsset(engine.assets(), "builtin:" + std::string(g));
        ASSERT_EQ(clip->generator, g);
        const PcmBuffer pcm = SoundSynth::Render(g, clip->length);
        EXPECT_EQ(pcm.sampleRate, 48000);
        EXPECT_EQ(pcm.frames(), static_cast<std::size_t>(std::lround(clip->length * 48000.0f)));
        EXPECT_NEAR(pcm.seconds(), clip->length, 1e-4f);
        EXPECT_GT(pcm.Peak(), 0.2f);
        EXPECT_LE(pcm.Peak(), 1.0f);
        for (float s : pcm.samples) ASSERT_TRUE(std::isfinite(s));
        // Vector equality has no tolerance, so a generator whose noise differs from call to call
        // fails.
        EXPECT_EQ(SoundSynth::Render(g, clip->length).samples, pcm.samples);
    }
}

TEST(SoundSynth, LoopsJoinWithoutAStepAndOneShotsEndAtRest) {
    for (std::string_view g : SoundSynth::Generators()) {
        SCOPED_TRACE(std::string(g));
        const PcmBuffer pcm = SoundSynth::Render(g, g == "music" ? 16.0f : 1.0f);
        const auto& s = pcm.samples;
        if (IsLoop(g)) {
            // The wrap from last to first sample is no bigger than the clip's own steps.
            float largestStep = 0.0f;
            for (std::size_t i = 1; i < s.size(); ++i) largestStep = std::max(largestStep, std::abs(s[i] - s[i - 1]));
            // With a largest step of 0.05, ending at 0.02 and starting at -0.02 passes; ending at
            // 0.3 and starting at 0 would click, and fails.
            EXPECT_LE(std::abs(s.front() - s.back()), largestStep);
        } else {
            EXPECT_LT(std::abs(s.back()), 1e-3f);
        }
    }
}

TEST(SoundSynth, EngineHumSitsLowSoPitchReadsAsRevs) {
    // Zero crossings give the tone's main frequency: a low hum, not a whine.
    const PcmBuffer pcm = SoundSynth::Render("engine", 2.0f);
    int crossings = 0;
    for (std::size_t i = 1; i < pcm.frames(); ++i) crossings += (pcm.samples[i - 1] < 0.0f) != (pcm.samples[i] < 0.0f);
    // Each cycle crosses zero twice: 240 crossings in 2 seconds give 240 / 2 / 2 = 60 Hz.
    const float hz = static_cast<float>(crossings) / 2.0f / pcm.seconds();
    EXPECT_GT(hz, 30.0f);
    EXPECT_LT(hz, 200.0f);
}

// Zero crossings per second of a stretch of samples: a rough pitch.
float CrossingRate(const std::vector<float>& s, float from, float to) {
    const auto begin = static_cast<std::size_t>(from * 48000.0f);
    const auto end = std::min(s.size(), static_cast<std::size_t>(to * 48000.0f));
    int crossings = 0;
    for (std::size_t i = begin + 1; i < end; ++i) crossings += (s[i - 1] < 0.0f) != (s[i] < 0.0f);
    // The divisor is the requested span, so the span must lie inside the clip. The result counts
    // crossings, not cycles: 400 means roughly 200 Hz.
    return static_cast<float>(crossings) / (to - from);
}

// Root mean square, used as loudness. The range must cover at least one sample, or the division is
// 0 / 0.
float Rms(const std::vector<float>& s, float from, float to) {
    double sum = 0.0;
    const auto begin = static_cast<std::size_t>(from * 48000.0f);
    const auto end = std::min(s.size(), static_cast<std::size_t>(to * 48000.0f));
    for (std::size_t i = begin; i < end; ++i) sum += double(s[i]) * s[i];
    return static_cast<float>(std::sqrt(sum / static_cast<double>(end - begin)));
}

TEST(SoundSynth, ThunderCracksThenRollsLowForSeconds) {
    const PcmBuffer pcm = SoundSynth::Render("thunder", 6.0f);
    const auto& s = pcm.samples;
    EXPECT_GT(CrossingRate(s, 0.0f, 0.08f), 3.0f * CrossingRate(s, 1.0f, 4.0f)) << "a bright crack first";
    EXPECT_LT(CrossingRate(s, 1.0f, 4.0f), 400.0f) << "then a low rumble";
    EXPECT_GT(Rms(s, 2.0f, 3.0f), 0.2f * Rms(s, 0.0f, 1.0f)) << "that is still rolling seconds later";
    EXPECT_LT(Rms(s, 5.5f, 6.0f), Rms(s, 2.0f, 3.0f)) << "and dies away";
}

TEST(SoundSynth, RejectsUnknownNamesAndBadLengths) {
    EXPECT_FALSE(SoundSynth::Has("siren"));
    try {
        SoundSynth::Render("siren", 1.0f);
        FAIL() << "no throw";
    } catch (const std::invalid_argument& e) {
        EXPECT_NE(std::string(e.what()).find("\"siren\""), std::string::npos) << e.what();
    }
    EXPECT_THROW(SoundSynth::Render("click", 0.0f), std::invalid_argument);
    // NaN compares false with everything, so a check for length <= 0 alone would let it through.
    EXPECT_THROW(SoundSynth::Render("click", NAN), std::invalid_argument);
}

TEST(SoundBank, FileClipsPlaySilentWithOneWarning) {
    Engine engine({.assetsDir = std::filesystem::temp_directory_path(), .echoLog = false});
    SoundBank bank;
    const AudioClip file{.name = "horn", .length = 1.0f, .file = "audio/horn.wav"};
    EXPECT_EQ(bank.Find(file, engine.log()), nullptr);
    EXPECT_EQ(bank.Find(file, engine.log()), nullptr);
    std::size_t warnings = 0;
    // The engine has the same log, so only lines naming the clip are counted.
    for (const auto& line : engine.log().lines()) warnings += line.text.find("\"horn\"") != std::string::npos;
    EXPECT_EQ(warnings, 1u);

    const auto click = AudioClip::LoadAsset(engine.assets(), "builtin:click");
    const PcmBuffer* pcm = bank.Find(*click, engine.log());
    ASSERT_NE(pcm, nullptr);
    EXPECT_EQ(bank.Find(*click, engine.log()), pcm);  // made once
}

}  // namespace
}  // namespace busline::test
