/*
 * Checks how loud a sound is, how long it plays and how its data loads. The first two tests call
 * ComputeGain and AudioMixer directly; the fixture tests write JSON or wave files, fill a world
 * with components and step the engine by hand. Volumes pass from mixer groups in decibels, through
 * the listener and the distance rolloff, into one linear gain. Playback is observed through
 * isPlaying, time and the one-shot list, so a test has to tick the engine before a position can
 * move.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>

#include "UiFixture.h"
#include "audio/AudioGain.h"
#include "audio/AudioListener.h"
#include "audio/AudioSource.h"
#include "audio/AudioSystem.h"
#include "audio/AudioTypes.h"

namespace busline::test {
namespace {

struct GainCase {
    const char* what;
    GainInputs in;
    float gain;
};

// The factors multiply. In the last case volume gives 0.8, -6.0206 dB gives 0.5, the listener
// gives 0.5, and distance 60 is halfway from 10 to 110 and gives 0.5, so the result is 0.1.
TEST(AudioGain, CombinesVolumeMixerListenerMuteAndRolloff) {
    // Builds one input from the defaults plus a single change, so a row shows just what it varies.
    // The range of 10 to 110 makes the fade span 100 units: at distance 35 the gain is 1 - 25/100
    // = 0.75.
    auto with = [](auto change) {
        GainInputs in;
        in.minDistance = 10;
        in.maxDistance = 110;
        change(in);
        return in;
    };
    // spatialBlend mixes the flat gain with the faded one. At 0.5 and past the maximum distance
    // that is half of 1 plus half of 0, hence 0.5 and not silence.
    const GainCase cases[] = {
        {"defaults", with([](GainInputs&) {}), 1.0f},
        {"volume", with([](GainInputs& i) { i.volume = 0.5f; }), 0.5f},
        {"one-shot scale", with([](GainInputs& i) { i.volume = 0.5f, i.volumeScale = 0.5f; }), 0.25f},
        {"mute", with([](GainInputs& i) { i.mute = true; }), 0.0f},
        {"listener off", with([](GainInputs& i) { i.listenerVolume = 0.0f; }), 0.0f},
        {"listener half", with([](GainInputs& i) { i.listenerVolume = 0.5f; }), 0.5f},
        {"-6.0206 dB", with([](GainInputs& i) { i.groupDb = -6.0206f; }), 0.5f},
        {"-20 dB", with([](GainInputs& i) { i.groupDb = -20.0f; }), 0.1f},
        {"-80 dB is silence", with([](GainInputs& i) { i.groupDb = -80.0f; }), 0.0f},
        {"2D ignores distance", with([](GainInputs& i) { i.distance = 1000.0f; }), 1.0f},
        {"3D inside min", with([](GainInputs& i) { i.spatialBlend = 1, i.distance = 5; }), 1.0f},
        {"3D quarter way", with([](GainInputs& i) { i.spatialBlend = 1, i.distance = 35; }), 0.75f},
        {"3D at max", with([](GainInputs& i) { i.spatialBlend = 1, i.distance = 110; }), 0.0f},
        {"3D past max", with([](GainInputs& i) { i.spatialBlend = 1, i.distance = 500; }), 0.0f},
        {"half 3D past max", with([](GainInputs& i) { i.spatialBlend = 0.5f, i.distance = 500; }), 0.5f},
        {"all together", with([](GainInputs& i) { i.volume = 0.8f, i.groupDb = -6.0206f, i.listenerVolume = 0.5f, i.spatialBlend = 1, i.distance = 60; }), 0.1f},
    };
    // The text in what is printed on failure, since all rows share this one assertion.
    for (const auto& c : cases) EXPECT_NEAR(ComputeGain(c.in), c.gain, 1e-4f) << c.what;
}

TEST(AudioMixerParameters, SetGetClearByName) {
    AudioMixer mixer;
    // GetFloat returns an optional, and an empty one never equals 0.0f, so this also proves that
    // the name is known before anything was set.
    EXPECT_EQ(mixer.GetFloat("MusicVolume"), 0.0f);
    EXPECT_TRUE(mixer.SetFloat("MusicVolume", -10.0f));
    EXPECT_TRUE(mixer.SetFloat("MasterVolume", -5.0f));
    // Decibels add up along the parent chain: -10 for Music and -5 for Master make -15. Effects
    // has no value of its own set and gets just the -5.
    EXPECT_FLOAT_EQ(mixer.GroupVolumeDb("Music"), -15.0f);
    EXPECT_FLOAT_EQ(mixer.GroupVolumeDb("Effects"), -5.0f);
    EXPECT_FLOAT_EQ(mixer.GroupVolumeDb("Radio"), -5.0f);  // unknown groups play into Master
    // Clearing puts the parameter back to its default, here 0 dB, so Music is left with Master's
    // -5.
    EXPECT_TRUE(mixer.ClearFloat("MusicVolume"));
    EXPECT_FLOAT_EQ(mixer.GroupVolumeDb("Music"), -5.0f);
    // A misspelled name is refused by all three calls and creates no new parameter.
    EXPECT_FALSE(mixer.SetFloat("MusicVolme", 1.0f));
    EXPECT_FALSE(mixer.GetFloat("MusicVolme").has_value());
    EXPECT_FALSE(mixer.ClearFloat("MusicVolme"));
}

// Adds a helper that turns a broken group list into the error text it causes, so many bad files
// can be checked from one table.
class AudioMixerAsset : public UiFixture {
protected:
    // Each file gets its own name: loaded files and assets are cached by name.
    std::string LoadError(const std::string& groupsJson) {
        const std::string name = "Bad" + std::to_string(files_++);
        Write(AudioMixer::AssetPath(name), R"({"groups": )" + groupsJson + "}");
        try {
            // The catch below has to say busline::LoadError, because inside this class the plain
            // name finds the member function and not the exception type.
            AudioMixer::LoadAsset(engine().assets(), name);
        } catch (const busline::LoadError& e) {
            return e.what();
        }
        // Returned when nothing was thrown. It contains neither the file name nor a message, so
        // the caller's searches fail and print it.
        return "loaded";
    }

private:
    // Starts at 0 for each test, since googletest builds a new fixture object every time; names
    // need to differ only within one test.
    int files_ = 0;
};

TEST_F(AudioMixerAsset, LoadsItsGroupTreeWithDefaultsInDecibels) {
    Write("audio/mixers/Radio.json", R"({"groups": [
        {"name": "Out", "volumeParameter": "OutVolume"},
        {"name": "Voice", "parent": "Out", "volume": -6},
        {"name": "Jingles", "parent": "Voice", "volumeParameter": "JingleVolume", "volume": -3}]})");
    const auto mixer = AudioMixer::LoadAsset(engine().assets(), "Radio");
    EXPECT_EQ(mixer->name(), "Radio");
    ASSERT_EQ(mixer->groups().size(), 3u);
    // The sum runs through two parents: -3 for Jingles, -6 for Voice and 0 for Out, which gives no
    // volume, make -9.
    EXPECT_FLOAT_EQ(mixer->GroupVolumeDb("Jingles"), -9.0f);
    EXPECT_FLOAT_EQ(mixer->GroupVolumeDb("Nowhere"), 0.0f);  // into the root
    // The volume in the file is the starting value of the exposed parameter. Voice has a volume
    // but no volumeParameter, so its -6 counts in the sum yet cannot be read by name.
    EXPECT_EQ(mixer->GetFloat("JingleVolume"), -3.0f);
    EXPECT_FALSE(mixer->GetFloat("VoiceVolume").has_value());  // not exposed
    // Compares the pointers, not the contents: a second load must return the same object.
    EXPECT_EQ(AudioMixer::LoadAsset(engine().assets(), "Radio"), mixer);  // cached
}

TEST_F(AudioMixerAsset, BrokenFilesNameTheFileAndThePlace) {
    // Pairs a group list with the message it must cause. Paths count from zero, so /groups/1 is
    // the second group. The loop case keeps a valid root A, so that B and C pointing at each other
    // is the only thing wrong.
    const std::pair<const char*, const char*> cases[] = {
        {R"([])", "/groups: a mixer needs at least one group"},
        {R"([{"name": "A"}, {"name": "A", "parent": "A"}])", "/groups/1/name: a second group named \"A\""},
        {R"([{"name": "A"}, {"name": "B", "parent": "C"}])", "/groups/1/parent: no group named \"C\""},
        {R"([{"name": "A"}, {"name": "B", "parent": "C"}, {"name": "C", "parent": "B"}])", "/groups/1/parent: the parents of \"B\" form a loop"},
        {R"([{"name": "A"}, {"name": "B"}])", "exactly one group must have no parent (found 2)"},
        {R"([{"name": "A", "volumeParameter": "V"}, {"name": "B", "parent": "A", "volumeParameter": "V"}])",
         "/groups/1/volumeParameter: \"V\" is exposed by another group too"},
        {R"([{"name": "A", "volume": 40}])", "/groups/0/volume: 40 dB is outside -80..20 dB"},
        {R"([{"name": "A", "gain": 1}])", "/groups/0/gain: record has no field \"gain\""},
        {R"([{"name": ""}])", "/groups/0/name: a group needs a name"},
    };
    for (auto [groups, message] : cases) {
        const std::string error = LoadError(groups);
        // Checked apart from the message because the number after Bad changes from row to row.
        EXPECT_NE(error.find("audio/mixers/Bad"), std::string::npos) << error;
        EXPECT_NE(error.find(message), std::string::npos) << groups << "\n" << error;
    }
    try {
        AudioMixer::LoadAsset(engine().assets(), "Missing");
        // Without this, a load that wrongly succeeds would skip the catch and let the test pass.
        ADD_FAILURE() << "a missing mixer loaded";
    } catch (const busline::LoadError& e) {
        EXPECT_NE(std::string(e.what()).find("Missing.json does not exist"), std::string::npos) << e.what();
    }
}

TEST_F(AudioMixerAsset, UsingAnAssetKeepsTheVolumesAlreadySet) {
    Write("audio/mixers/Game.json", R"({"groups": [{"name": "Master", "volumeParameter": "MasterVolume"},
        {"name": "Music", "parent": "Master", "volumeParameter": "MusicVolume", "volume": -10}]})");
    AudioSystem& audio = InstallAudioSystem(engine());
    // Both values are set before the asset is used. MasterVolume also exists in the asset and is
    // carried over; EffectsVolume does not and is gone afterwards.
    audio.mixer().SetFloat("MasterVolume", -4.0f);
    audio.mixer().SetFloat("EffectsVolume", -30.0f);
    const auto asset = AudioMixer::LoadAsset(engine().assets(), "Game");
    AudioMixer& live = audio.UseMixer(asset.get());
    EXPECT_EQ(&live, &audio.mixer());
    EXPECT_EQ(live.name(), "Game");
    // The kept -4 of Master plus the asset's own default of -10 for Music.
    EXPECT_FLOAT_EQ(live.GroupVolumeDb("Music"), -14.0f);
    EXPECT_FALSE(live.GetFloat("EffectsVolume").has_value());
    live.SetFloat("MusicVolume", -20.0f);
    audio.UseMixer(asset.get());  // the same asset again changes nothing
    audio.UseMixer(nullptr);
    // -4 and -20. Applying the same asset again must not bring back its -10, and a null asset
    // leaves the current mixer as it is.
    EXPECT_FLOAT_EQ(audio.mixer().GroupVolumeDb("Music"), -24.0f);
    // Changes go to the system's mixer and not to the cached asset, which other users would
    // otherwise get with altered defaults.
    EXPECT_EQ(asset->GetFloat("MusicVolume"), -10.0f) << "the asset itself stays as loaded";
}

// Supplies sources with a loaded clip and a way to let game time pass in fixed steps.
class AudioSourceTest : public UiFixture {
protected:
    // The clip is assigned after the component was added, so a test starts playback itself with
    // Play or PlayOneShot.
    AudioSource& MakeSource(const std::string& clipName) {
        auto& s = world().Create("Source").AddComponent<AudioSource>();
        s.clip = {clipName, AudioClip::LoadAsset(engine().assets(), clipName)};
        return s;
    }
    void Run(float seconds) {
        // Adding 0.5 before the cast rounds to the nearest frame, so a product just under a whole
        // number does not lose one. Run(0.25f) makes 15 ticks.
        for (int i = 0; i < static_cast<int>(seconds * 60.0f + 0.5f); ++i) engine().Tick(1.0f / 60.0f);
    }
};

TEST_F(AudioSourceTest, PlaysForTheClipLengthThenStopsUnlessLooping) {
    AudioSource& door = MakeSource("builtin:door");  // 1.2 s
    door.Play();
    Run(1.0f);
    EXPECT_TRUE(door.isPlaying());
    EXPECT_NEAR(door.time(), 1.0f, 0.02f);
    // Brings the total to 1.25 s, past the 1.2 s of the clip. A sound that ends by itself also
    // goes back to time 0.
    Run(0.25f);
    EXPECT_FALSE(door.isPlaying());
    EXPECT_FLOAT_EQ(door.time(), 0.0f);

    AudioSource& engineHum = MakeSource("builtin:engine");  // 2 s
    engineHum.loop = true;
    // Pitch scales how fast the position moves: 1.5 s at pitch 2 covers 3 s, and in a 2 s loop
    // that wraps to 1 s.
    engineHum.pitch = 2.0f;
    engineHum.Play();
    Run(1.5f);  // 3 s of sound
    EXPECT_TRUE(engineHum.isPlaying());
    EXPECT_NEAR(engineHum.time(), 1.0f, 0.05f);

    // Pausing keeps the position, unlike reaching the end, so the time is still near 1 s after
    // another half second of ticks.
    engineHum.Pause();
    Run(0.5f);
    EXPECT_FALSE(engineHum.isPlaying());
    EXPECT_NEAR(engineHum.time(), 1.0f, 0.05f);
    engineHum.UnPause();
    EXPECT_TRUE(engineHum.isPlaying());
    engineHum.Stop();
    EXPECT_FALSE(engineHum.isPlaying());

    // Game time: a paused game holds the sound where it is.
    door.Play();
    engine().clock().setTimeScale(0.0f);
    // Longer than the whole clip, so the door would have ended if it ran on unscaled time.
    Run(2.0f);
    EXPECT_TRUE(door.isPlaying());
}

TEST_F(AudioSourceTest, OneShotsRunAlongsideAndEnd) {
    AudioSource& source = MakeSource("builtin:music");
    source.PlayOneShot(AudioClip::LoadAsset(engine().assets(), "builtin:coin"), 0.5f);  // 0.4 s
    // isPlaying speaks for the source's own clip alone; one-shots are tracked in their own list.
    EXPECT_FALSE(source.isPlaying());
    ASSERT_EQ(source.oneShots().size(), 1u);
    Run(0.3f);
    EXPECT_EQ(source.oneShots().size(), 1u);
    // 0.5 s in total, more than the 0.4 s of the clip, so the finished entry must have been
    // removed.
    Run(0.2f);
    EXPECT_TRUE(source.oneShots().empty());
}

TEST_F(AudioSourceTest, PlayOnAwakeStartsWhenEnabledFromAScene) {
    Write("scenes/scenes.json", R"({"first": "T", "scenes": [{"name": "T", "file": "T.json"}]})");
    // Radio and Off leave out playOnAwake and rely on its default of true. Off is inactive, so its
    // start has to wait for activation.
    Write("scenes/T.json", R"({"objects": [
        {"name": "Radio", "components": [{"type": "AudioSource", "clip": "builtin:music", "loop": true, "outputGroup": "Music", "volume": 4}]},
        {"name": "Horn", "components": [{"type": "AudioSource", "clip": "builtin:click", "playOnAwake": false}]},
        {"name": "Off", "active": false, "components": [{"type": "AudioSource", "clip": "builtin:rain"}]}]})");
    ASSERT_TRUE(engine().scenes().LoadSceneNow("T"));
    auto* radio = world().Find("Radio")->GetComponent<AudioSource>();
    EXPECT_TRUE(radio->isPlaying());
    // The file asks for 4, and the volume is limited to 1.
    EXPECT_FLOAT_EQ(radio->volume(), 1.0f);
    EXPECT_FALSE(world().Find("Horn")->GetComponent<AudioSource>()->isPlaying());
    GameObject* off = nullptr;  // Find skips inactive objects
    world().ForEachObject([&off](GameObject& o) {
        if (o.name() == "Off") off = &o;
    });
    ASSERT_NE(off, nullptr);
    EXPECT_FALSE(off->GetComponent<AudioSource>()->isPlaying());
    off->SetActive(true);
    EXPECT_TRUE(off->GetComponent<AudioSource>()->isPlaying());
    // Deactivating the object also ends its playback.
    off->SetActive(false);
    EXPECT_FALSE(off->GetComponent<AudioSource>()->isPlaying());
}

TEST_F(AudioSourceTest, CurrentGainUsesTheEngineMixerAndTheSceneListener) {
    AudioSystem& audio = InstallAudioSystem(engine());
    AudioSource& horn = MakeSource("builtin:click");
    horn.setSpatialBlend(1.0f);
    horn.minDistance = 10;
    horn.maxDistance = 110;
    // With the camera left at the origin the horn is 60 units away, halfway through the 10 to 110
    // fade, which gives 0.5.
    horn.transform().setPosition({0, 0, 60});
    EXPECT_NEAR(horn.CurrentGain(), 1.0f, 1e-4f);  // no listener: nothing fades
    GameObject& ears = world().Create("Camera");
    ears.AddComponent<AudioListener>();
    EXPECT_NEAR(horn.CurrentGain(), 0.5f, 1e-4f);

    // The source has not been given a group, yet this parameter halves it from 0.5 to 0.25. Moving
    // it to Music below takes it out of that group and restores 0.5.
    audio.mixer().SetFloat("EffectsVolume", -6.0206f);
    EXPECT_NEAR(horn.CurrentGain(), 0.25f, 1e-4f);
    horn.outputGroup = "Music";
    EXPECT_NEAR(horn.CurrentGain(), 0.5f, 1e-4f);

    AudioListener::setVolume(0.0f);
    EXPECT_EQ(horn.CurrentGain(), 0.0f);
    // Listener volume is capped at 1.
    AudioListener::setVolume(3.0f);
    EXPECT_FLOAT_EQ(AudioListener::volume(), 1.0f);
    // An options toggle can switch all sound off through a binding.
    EXPECT_EQ(ears.SendMessage("SetSoundOn", false), 1);
    EXPECT_FLOAT_EQ(audio.listenerVolume(), 0.0f);
}

TEST_F(AudioSourceTest, TheListenerSwitchedOnLastIsHeard) {
    AudioSource& horn = MakeSource("builtin:click");
    horn.setSpatialBlend(1.0f);
    horn.minDistance = 10;
    horn.maxDistance = 110;
    GameObject& chase = world().Create("Chase camera");  // 60 m from the horn
    chase.transform().setPosition({0, 0, 60});
    chase.AddComponent<AudioListener>();
    GameObject& cockpit = world().Create("Cockpit camera");  // at the horn
    cockpit.AddComponent<AudioListener>();
    // Both listeners are on; the cockpit one came later and stands at the horn, so there is no
    // fade. The chase camera alone would give 0.5.
    EXPECT_NEAR(horn.CurrentGain(), 1.0f, 1e-4f);
    cockpit.SetActive(false);
    EXPECT_NEAR(horn.CurrentGain(), 0.5f, 1e-4f);
    // Chase is switched off and on while the cockpit is off, then the cockpit follows, so the
    // cockpit is again the latest.
    chase.SetActive(false);
    chase.SetActive(true);
    cockpit.SetActive(true);
    EXPECT_NEAR(horn.CurrentGain(), 1.0f, 1e-4f);
    // Disabling just the component counts as switching off too, and the listener that is still on
    // takes over.
    cockpit.GetComponent<AudioListener>()->setEnabled(false);
    EXPECT_EQ(AudioListener::Active(world()), chase.GetComponent<AudioListener>());
}

TEST_F(AudioSourceTest, ListenerPauseHoldsEverySource) {
    AudioSource& door = MakeSource("builtin:door");
    door.Play();
    AudioListener::setPause(true);
    Run(2.0f);
    // The 2 s exceed the clip's 1.2 s. Under a listener pause a source still reports that it is
    // playing, whereas its own Pause makes isPlaying false.
    EXPECT_TRUE(door.isPlaying());
    AudioListener::setPause(false);
    Run(2.0f);
    EXPECT_FALSE(door.isPlaying());
}

// Builds a silent 16-bit mono wave file in memory. Its length in seconds is dataBytes / byteRate,
// which lets a test choose the duration.
std::string Wav(std::uint32_t byteRate, std::uint32_t dataBytes) {
    // Lowest byte first, as RIFF files store numbers.
    auto u32 = [](std::uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; };
    // The explicit length of 4 is needed because the literals contain zero bytes, where a plain
    // conversion would stop. A sample takes two bytes, so the sample rate is half the byte rate.
    std::string fmt = std::string("\x01\x00\x01\x00", 4) + u32(byteRate / 2) + u32(byteRate) + std::string("\x02\x00\x10\x00", 4);
    // The RIFF size leaves out its own 8-byte header: 4 for WAVE, 24 for the fmt chunk and 8 for
    // the data header make 36, plus the data.
    return "RIFF" + u32(36 + dataBytes) + "WAVE" + "fmt " + u32(16) + fmt + "data" + u32(dataBytes) + std::string(dataBytes, '\0');
}

TEST_F(AudioSourceTest, ClipsLoadByBuiltinNameOrWaveFileElseFailNamingWhat) {
    Write("audio/horn.wav", Wav(8000, 12000));
    Write("audio/broken.wav", "RIFF....WAVE");
    const auto horn = AudioClip::LoadAsset(engine().assets(), "horn");
    // 12000 bytes at 8000 bytes per second.
    EXPECT_FLOAT_EQ(horn->length, 1.5f);
    EXPECT_EQ(horn->file, "audio/horn.wav");
    const auto coin = AudioClip::LoadAsset(engine().assets(), "builtin:coin");
    // The generator name is stored without the builtin: prefix.
    EXPECT_EQ(coin->generator, "coin");
    EXPECT_GT(coin->length, 0.0f);
    const std::pair<const char*, const char*> bad[] = {
        {"builtin:moo", "no built-in sound \"builtin:moo\""},
        {"siren", "siren.wav does not exist"},
        {"broken", "broken.wav: no data chunk"},
    };
    for (auto [name, message] : bad) {
        try {
            AudioClip::LoadAsset(engine().assets(), name);
            ADD_FAILURE() << name << " loaded";
        } catch (const LoadError& e) {
            EXPECT_NE(std::string(e.what()).find(message), std::string::npos) << e.what();
        }
    }
}

}  // namespace
}  // namespace busline::test
