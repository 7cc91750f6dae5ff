/*
 * Opens SoundDevice and SoundOutput on SDL's dummy and disk drivers and checks the two ways audio
 * gets out. A bare device is fed through Queue, while the device inside a SoundOutput refuses
 * Queue and pulls its audio, following the world that each Frame call passes in. SDL picks its
 * driver from the environment, so the variable has to be set before Open, and a driver that will
 * not open skips the test. The slow-frame test reads back what the disk driver wrote.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "SoundScene.h"
#include "sound/SoundDevice.h"
#include "sound/SoundOutput.h"
#include "sound/SoundSynth.h"

namespace busline::test {
namespace {

// Never the real speakers, even when run by hand.
void UseDummyDriver() { setenv("SDL_AUDIODRIVER", "dummy", 1); }

TEST(SoundDevice, OpensAcceptsAudioAndCloses) {
    UseDummyDriver();
    SoundDevice device;
    if (!device.Open()) GTEST_SKIP() << device.error();
    EXPECT_TRUE(device.isOpen());
    EXPECT_FALSE(device.driverName().empty());
    const std::vector<float> silence(4800 * SoundMixer::kChannels, 0.0f);
    ASSERT_TRUE(device.Queue(silence)) << device.error();
    EXPECT_GT(device.queuedFrames(), 0u);
    // The device may already have played part of the block, so 4800 frames is an upper bound and
    // not the expected count.
    EXPECT_LE(device.queuedFrames(), 4800u);
    device.Close();
    EXPECT_FALSE(device.isOpen());
    EXPECT_EQ(device.queuedFrames(), 0u);
    EXPECT_FALSE(device.Queue(silence));
    device.Close();  // twice is harmless
    EXPECT_TRUE(device.Open()) << device.error();  // and it opens again
}

TEST(SoundOutput, RendersOnTheDevicesThreadFromTheWorld) {
    UseDummyDriver();
    SoundScene scene;
    scene.Source("builtin:engine").loop = true;
    SoundOutput output;
    if (!output.Open()) GTEST_SKIP() << output.error();
    for (int frame = 0; frame < 10; ++frame) {
        scene.engine.Tick(1.0f / 60.0f);
        output.Frame(scene.engine);
    }
    EXPECT_EQ(output.device().queuedFrames(), 0u) << "nothing is queued: the device pulls";
    EXPECT_FALSE(output.device().Queue(std::vector<float>(64, 0.0f)));
    EXPECT_EQ(output.mixer().voiceCount(), 1u);
    EXPECT_EQ(output.mixer().bank().size(), SoundSynth::Generators().size());  // every built-in made on the first frame
    output.SetMuted(true);
    EXPECT_TRUE(output.mixer().muted());
    output.Close();
    EXPECT_FALSE(output.isOpen());
    output.Frame(scene.engine);  // closed: nothing happens
}

// SDL's disk driver plays in real time into a file. A looping sound goes on
// through a frame ten times too long: the file has no silent stretch.
TEST(SoundOutput, ASlowFrameLeavesNoGap) {
    const auto file = std::filesystem::temp_directory_path() / ("busline-disk-audio-" + std::to_string(::getpid()) + ".raw");
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    SoundScene scene;
    scene.Source("builtin:engine").loop = true;
    SoundOutput output;
    const bool opened = output.Open();
    // The driver is chosen during Open, so the environment can go back at once, even when the test
    // is about to skip.
    UseDummyDriver();
    unsetenv("SDL_DISKAUDIOFILE");
    if (!opened) GTEST_SKIP() << output.error();
    auto frames = [&](int count) {
        for (int i = 0; i < count; ++i) {
            scene.engine.Tick(1.0f / 60.0f);
            output.Frame(scene.engine);
            // Real sleeps, because the disk driver runs on wall time and ticking the engine alone
            // would give it nothing to play through.
            std::this_thread::sleep_for(std::chrono::milliseconds(16));
        }
    };
    frames(15);
    std::this_thread::sleep_for(std::chrono::milliseconds(180));  // the slow frame
    frames(15);
    output.Close();

    std::ifstream in(file, std::ios::binary);
    std::vector<float> samples;
    float sample = 0.0f;
    while (in.read(reinterpret_cast<char*>(&sample), sizeof sample)) samples.push_back(sample);
    std::filesystem::remove(file);
    const std::size_t count = samples.size() / SoundMixer::kChannels;
    // The sleeps add up to at least 660 ms, so asking for 0.4 s leaves room for a slow start.
    ASSERT_GT(count, std::size_t(kSoundSampleRate) * 4 / 10) << "the device ran for the whole test";
    auto silent = [&](std::size_t f) { return samples[2 * f] == 0.0f && samples[2 * f + 1] == 0.0f; };
    // Silence before the first audible frame is start-up, not a gap, so the search begins after
    // it.
    std::size_t first = 0;
    while (first < count && silent(first)) ++first;
    std::size_t longest = 0, run = 0;
    for (std::size_t f = first; f < count; ++f) {
        run = silent(f) ? run + 1 : 0;
        longest = std::max(longest, run);
    }
    // A wave may touch zero for a frame or so, which is why runs under 1 ms pass.
    EXPECT_LT(longest, std::size_t(kSoundSampleRate) / 1000) << "a silent stretch of " << longest << " frames";
}

}  // namespace
}  // namespace busline::test
