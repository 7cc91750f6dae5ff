#include <gtest/gtest.h>

#include <cstdlib>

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
    EXPECT_LE(device.queuedFrames(), 4800u);
    device.Close();
    EXPECT_FALSE(device.isOpen());
    EXPECT_EQ(device.queuedFrames(), 0u);
    EXPECT_FALSE(device.Queue(silence));
    device.Close();  // twice is harmless
    EXPECT_TRUE(device.Open()) << device.error();  // and it opens again
}

TEST(SoundOutput, KeepsAShortQueueFedFromTheWorld) {
    UseDummyDriver();
    SoundScene scene;
    scene.Source("builtin:engine").loop = true;
    SoundOutput output;
    if (!output.Open()) GTEST_SKIP() << output.error();
    for (int frame = 0; frame < 10; ++frame) {
        scene.engine.Tick(1.0f / 60.0f);
        output.Frame(scene.engine);
        EXPECT_LE(output.device().queuedFrames(), SoundOutput::kTargetQueuedFrames);
    }
    EXPECT_GT(output.device().queuedFrames(), 0u);
    EXPECT_EQ(output.mixer().voiceCount(), 1u);
    EXPECT_EQ(output.mixer().bank().size(), SoundSynth::Generators().size());  // every built-in made on the first frame
    output.SetMuted(true);
    EXPECT_TRUE(output.mixer().muted());
    output.Close();
    EXPECT_FALSE(output.isOpen());
    output.Frame(scene.engine);  // closed: nothing happens
}

}  // namespace
}  // namespace busline::test
