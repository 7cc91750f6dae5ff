// The interface sounds and the volume settings, and the game's other sound
// hooks (coins, thunder), heard through the mixer where loudness matters.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "FrameFixture.h"
#include "audio/AudioSource.h"
#include "audio/AudioSystem.h"
#include "frame/BackgroundMusicVolume.h"
#include "frame/ButtonClickSound.h"
#include "frame/CoinSound.h"
#include "frame/CoinsController.h"
#include "frame/EffectsVolume.h"
#include "frame/Progress.h"
#include "frame/SoundController.h"
#include "frame/ThunderSound.h"
#include "render/LightningEffect.h"
#include "sound/SoundMixer.h"
#include "ui/Button.h"
#include "ui/Canvas.h"
#include "ui/Dropdown.h"
#include "ui/EventSystem.h"
#include "ui/Image.h"
#include "ui/RectTransform.h"
#include "ui/Slider.h"
#include "ui/Toggle.h"

namespace busline::test {
namespace {

// The reference carries both the name, which the tests compare, and the loaded clip that is
// played.
AssetRef<AudioClip> Clip(Engine& engine, const std::string& name) { return {name, AudioClip::LoadAsset(engine.assets(), name)}; }

// Root mean square, a measure of loudness that ignores the sign of the samples: {0.3, -0.4} gives
// the root of (0.09 + 0.16) / 2, about 0.35. Summing in double keeps precision over a long buffer,
// and an empty one returns 0 instead of dividing by zero.
float Rms(const std::vector<float>& s) {
    double sum = 0.0;
    for (float v : s) sum += double(v) * v;
    return s.empty() ? 0.0f : static_cast<float>(std::sqrt(sum / static_cast<double>(s.size())));
}

// One second of the engine's sound, frame by frame as the game feeds it.
std::vector<float> MixOneSecond(Engine& engine, SoundMixer& mixer) {
    std::vector<float> all;
    // 60 frames of 800 samples per channel make 48000 per channel for the second. The engine ticks
    // before each piece is mixed, so the sources are up to date for that frame.
    for (int f = 0; f < 60; ++f) {
        engine.Tick(kFrame);
        std::vector<float> piece(800 * SoundMixer::kChannels);
        mixer.Mix(engine, piece);
        all.insert(all.end(), piece.begin(), piece.end());
    }
    return all;
}

class SoundControllerTest : public FrameTest {
protected:
    // Fetched from the current engine on each call, because UseAssets replaces the engine and a
    // kept reference would go stale.
    AudioMixer& mixer() { return AudioSystem::Of(e()).mixer(); }
    // -999 lies far below the levels used in these tests, so a parameter the mixer does not have
    // cannot pass for a real volume.
    float Parameter(const std::string& name) { return mixer().GetFloat(name).value_or(-999.0f); }

    // A volume slider as the settings screen has it: decibels, silent to full.
    Slider& MakeVolumeSlider(const std::string& name) {
        auto& slider = e().world().Create(name).AddComponent<Slider>();
        // Slider values go to the mixer without conversion, so the range has to be in decibels,
        // with 0 at the top as full level.
        slider.minValue = AudioMixer::kSilentDb;
        slider.maxValue = 0.0f;
        return slider;
    }
};

TEST_F(SoundControllerTest, TheClickSourceIsMadeAtStartAndPlaysFromItsStartEachTime) {
    GameObject& o = e().world().Create("SoundController");
    auto& controller = o.AddComponent<SoundController>();
    // Has to be set before the first step: the source is made when the controller starts, and only
    // if there is a clip, as the bare object at the end shows.
    controller.ButtonAudioClip = Clip(e(), "builtin:click");
    Step();
    ASSERT_TRUE(controller.ButtonAudioSource);
    AudioSource& click = *controller.ButtonAudioSource;
    EXPECT_EQ(&click.gameObject(), &o);
    EXPECT_EQ(click.clip.name, "builtin:click");
    EXPECT_FALSE(click.playOnAwake);
    EXPECT_FALSE(click.loop);
    EXPECT_FALSE(click.isPlaying());

    // The click is sent by method name, as other components can do it; the result counts the
    // receivers, here just the controller.
    EXPECT_EQ(o.SendMessage("ButtonClick"), 1);
    EXPECT_TRUE(click.isPlaying());
    // Moves playback away from the beginning. Without this step the time would be 0 anyway and the
    // restart below would prove nothing.
    Step();
    EXPECT_GT(click.time(), 0.0f);
    controller.ButtonClick();
    EXPECT_FLOAT_EQ(click.time(), 0.0f);

    // Without a clip there is nothing to play, and clicking is harmless.
    GameObject& bare = e().world().Create("Bare");
    auto& silent = bare.AddComponent<SoundController>();
    Step();
    EXPECT_FALSE(silent.ButtonAudioSource);
    EXPECT_EQ(bare.GetComponent<AudioSource>(), nullptr);
    // Reaching the end of the test is the check: there is no source, and the call has to cope with
    // that.
    silent.ButtonClick();
}

// A control of the given kinds on a canvas, 200x80 at (640, 360), with a click.
struct Control {
    GameObject& object;
    ButtonClickSound& sound;
};

Control MakeControl(Engine& engine, bool button, bool toggle, bool slider, bool dropdown) {
    GameObject& canvas = engine.world().Create("Canvas");
    canvas.AddComponent<Canvas>();
    GameObject& o = engine.world().Create("Control", &canvas.transform());
    auto& rect = o.AddComponent<RectTransform>();
    // With both anchors in the canvas corner, the anchored position counts from that corner, so a
    // tap at (640, 360) lands on the control and one at (100, 100) misses it.
    rect.anchorMin = rect.anchorMax = {0.0f, 0.0f};
    rect.anchoredPosition = {640.0f, 360.0f};
    rect.sizeDelta = {200.0f, 80.0f};
    o.AddComponent<Image>();
    if (button) o.AddComponent<Button>();
    if (toggle) o.AddComponent<Toggle>();
    if (slider) o.AddComponent<Slider>();
    if (dropdown) o.AddComponent<Dropdown>().AddOptions({"Low", "High"});
    // Added after the controls, and given its clip before the first step, so both are in place
    // when it starts.
    auto& sound = o.AddComponent<ButtonClickSound>();
    sound.Clip = Clip(engine, "builtin:click");
    return {o, sound};
}

TEST_F(SoundControllerTest, EveryControlClicksOncePerEventOfEachKind) {
    struct Case {
        const char* what;
        bool button, toggle, slider, dropdown;
        // The actions capture nothing, so they convert to plain function pointers and fit in a
        // table.
        void (*act)(GameObject&, EventSystem&);
        int clicks;
    };
    // The expected number counts events, not gestures. One tap on an object that is both button
    // and toggle gives 2, one from each. A slider set to 0.5, 0.5 and 0.7 gives 2, because the
    // repeated 0.5 changes nothing, and a toggle set to the state it already has gives 0 for the
    // same reason.
    const Case cases[] = {
        {"button tapped", true, false, false, false, [](GameObject&, EventSystem& ev) { ev.Tap({640, 360}); }, 1},
        {"button pressed by code", true, false, false, false, [](GameObject& o, EventSystem&) { o.GetComponent<Button>()->Press(); }, 1},
        {"tap beside the button", true, false, false, false, [](GameObject&, EventSystem& ev) { ev.Tap({100, 100}); }, 0},
        {"toggle tapped on and off", false, true, false, false,
         [](GameObject&, EventSystem& ev) {
             ev.Tap({640, 360});
             ev.Tap({640, 360});
         },
         2},
        {"toggle set to what it is", false, true, false, false, [](GameObject& o, EventSystem&) { o.GetComponent<Toggle>()->setIsOn(false); }, 0},
        {"toggle that is also a button", true, true, false, false, [](GameObject&, EventSystem& ev) { ev.Tap({640, 360}); }, 2},
        {"slider moved twice", false, false, true, false,
         [](GameObject& o, EventSystem&) {
             o.GetComponent<Slider>()->setValue(0.5f);
             o.GetComponent<Slider>()->setValue(0.5f);
             o.GetComponent<Slider>()->setValue(0.7f);
         },
         2},
        {"drop-down choice", false, false, false, true, [](GameObject& o, EventSystem&) { o.GetComponent<Dropdown>()->setValue(1); }, 1},
        {"button not interactable", true, false, false, false,
         [](GameObject& o, EventSystem& ev) {
             o.GetComponent<Button>()->interactable = false;
             ev.Tap({640, 360});
         },
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new engine per row leaves no control from the previous row under the tap and starts
        // the error count at zero.
        UseAssets(ShippedAssets());
        Control control = MakeControl(e(), c.button, c.toggle, c.slider, c.dropdown);
        auto& events = e().world().Create("EventSystem").AddComponent<EventSystem>();
        Step();
        ASSERT_TRUE(control.sound.Audio);
        const AudioSource& audio = *control.sound.Audio;
        EXPECT_EQ(audio.clip.name, "builtin:click");
        // The Effects group puts the click under the effects volume setting, and a spatial blend
        // of 0 makes it equally loud wherever the object stands.
        EXPECT_EQ(audio.outputGroup, "Effects");
        EXPECT_EQ(audio.spatialBlend(), 0.0f);
        EXPECT_FALSE(audio.isPlaying());
        c.act(control.object, events);
        // Two clicks within one frame look the same as one if only isPlaying is asked, so the
        // component's own counter is compared.
        EXPECT_EQ(control.sound.soundsProduced(), c.clicks);
        EXPECT_EQ(audio.isPlaying(), c.clicks > 0);
        EXPECT_EQ(ErrorCount(), 0) << Errors();
    }
}

TEST_F(SoundControllerTest, AFreshInstallSetsBothMixerVolumesToZeroAtStart) {
    for (bool withSliders : {true, false}) {
        SCOPED_TRACE(withSliders ? "with sliders" : "without sliders");
        UseAssets(ShippedAssets());
        // As an earlier scene might have left them.
        mixer().SetFloat("MusicVolume", -30.0f);
        mixer().SetFloat("EffectsVolume", -30.0f);
        auto& music = e().world().Create("Music volume").AddComponent<BackgroundMusicVolume>();
        auto& effects = e().world().Create("Effects volume").AddComponent<EffectsVolume>();
        if (withSliders) {
            music.Slide = &MakeVolumeSlider("Music slider");
            effects.Slide = &MakeVolumeSlider("Effects slider");
            // Set silently so that this is not taken for a player's change. The start has to
            // overwrite it with the stored value, which for an absent key is 0.
            music.Slide->SetValueWithoutNotify(-50.0f);
        }
        Step();
        EXPECT_EQ(Parameter("MusicVolume"), 0.0f);
        EXPECT_EQ(Parameter("EffectsVolume"), 0.0f);
        // The 2 belongs to the fixed text and the value follows it directly: 0 gives "20" here,
        // and -12.5 gives "2-12.5" in the next test. Each of the two settings writes one such
        // line. The spelling is compared literally, so correcting it in the message breaks this
        // test.
        EXPECT_EQ(LineCount("Geting Camera Far Setings 20"), 2);
        // Only a slider's value is ever written back.
        EXPECT_EQ(e().prefs().HasKey("BackgroundMusicVolume"), withSliders);
        EXPECT_EQ(e().prefs().HasKey("EffectsVolume"), withSliders);
        // This line accompanies a write to the store, so it appears once per setting with a slider
        // and not at all without one.
        EXPECT_EQ(LineCount("Seting Camera Far Setings 0"), withSliders ? 2 : 0);
        if (withSliders) {
            EXPECT_EQ(music.Slide->value(), 0.0f);
        }
    }
}

TEST_F(SoundControllerTest, WithoutASliderSetValueOnlyReappliesTheStoredValue) {
    // Stored before the first step, because the component reads its value when it starts.
    Progress::SetBackgroundMusicVolume(-12.5f);
    auto& music = e().world().Create("Music volume").AddComponent<BackgroundMusicVolume>();
    Step();
    EXPECT_EQ(Parameter("MusicVolume"), -12.5f);
    EXPECT_EQ(LineCount("Geting Camera Far Setings 2-12.5"), 1);
    // Moves the mixer away from the stored level, so the next check shows that SetValue really
    // applied it again.
    mixer().SetFloat("MusicVolume", -40.0f);
    music.SetValue();
    EXPECT_EQ(Parameter("MusicVolume"), -12.5f);
    EXPECT_EQ(Progress::BackgroundMusicVolume(), -12.5f);
    music.ResetToDefault();  // nothing to reset: the stored value stays
    EXPECT_EQ(Parameter("MusicVolume"), -12.5f);
    // No write may have been logged: without a slider there is no new value to save.
    for (const auto& line : e().log().lines()) EXPECT_EQ(line.text.find("Seting Camera Far Setings"), std::string::npos) << line.text;
}

TEST_F(SoundControllerTest, TheSettingsSliderStoresAppliesAndResets) {
    // The settings screen as the scene wires it: the slider's change calls SetValue.
    ScratchFolder assets;
    // The scene refers to GameMixer by name, and the engine sees just the scratch folder, so the
    // shipped mixer file is copied into it.
    std::ifstream mixerFile(ShippedAssets() / AudioMixer::AssetPath("GameMixer"));
    assets.Write(AudioMixer::AssetPath("GameMixer"), std::string(std::istreambuf_iterator<char>(mixerFile), {}));
    assets.Write("scenes/scenes.json", R"({"first": "Settings", "scenes": [{"name": "Settings", "file": "Settings.json"}]})");
    assets.Write("scenes/Settings.json", R"({"name": "Settings", "objects": [
        {"id": "musicSlider", "name": "Music slider", "components": [
            {"type": "Slider", "minValue": -80, "maxValue": 0, "value": 0,
             "onValueChanged": [{"target": "musicSlider", "component": "BackgroundMusicVolume", "operation": "SetValue"}]},
            {"type": "BackgroundMusicVolume", "Slide": "musicSlider", "Mixer": "GameMixer"}]},
        {"id": "effectsSlider", "name": "Effects slider", "components": [
            {"type": "Slider", "minValue": -80, "maxValue": 0, "value": 0,
             "onValueChanged": [{"target": "effectsSlider", "component": "EffectsVolume", "operation": "SetValue"}]},
            {"type": "EffectsVolume", "Slide": "effectsSlider", "Mixer": "GameMixer"}]}]})");
    UseAssets(assets.path());
    // Has to come after UseAssets, since the value belongs to the store of the engine that loads
    // the scene.
    Progress::SetEffectsVolume(-20.0f);
    ASSERT_TRUE(e().scenes().LoadSceneNow("Settings"));
    Step();
    EXPECT_EQ(mixer().name(), "GameMixer");
    auto* effects = e().world().Find("Effects slider")->GetComponent<Slider>();
    // The file authors this slider at 0; the stored -20 replaces that when the scene starts.
    EXPECT_EQ(effects->value(), -20.0f);
    EXPECT_EQ(Parameter("EffectsVolume"), -20.0f);
    EXPECT_EQ(Parameter("MusicVolume"), 0.0f);

    // Nothing calls SetValue directly here. The slider's change event does so through the wiring
    // in the scene file, and from there the value reaches both the store and the mixer.
    effects->setValue(-35.0f);
    EXPECT_EQ(Progress::EffectsVolume(), -35.0f);
    EXPECT_EQ(Parameter("EffectsVolume"), -35.0f);
    EXPECT_GE(LineCount("Seting Camera Far Setings -35"), 1);

    // Reset means 0 dB, and it has to arrive in all three places: slider, store and mixer.
    e().world().Find("Effects slider")->GetComponent<EffectsVolume>()->ResetToDefault();
    EXPECT_EQ(effects->value(), 0.0f);
    EXPECT_EQ(Progress::EffectsVolume(), 0.0f);
    EXPECT_EQ(Parameter("EffectsVolume"), 0.0f);
    EXPECT_EQ(ErrorCount(), 0) << Errors();
}

TEST_F(SoundControllerTest, AMixerThatDoesNotExposeTheVolumeIsReportedOnce) {
    ScratchFolder assets;
    // The group names no volume parameter, so the mixer has nothing called MusicVolume to set.
    assets.Write(AudioMixer::AssetPath("Plain"), R"({"groups": [{"name": "Master"}]})");
    UseAssets(assets.path());
    auto& music = e().world().Create("Music volume").AddComponent<BackgroundMusicVolume>();
    music.Mixer = {"Plain", AudioMixer::LoadAsset(e().assets(), "Plain")};
    Step();
    // The start has already tried to apply the volume once. This second attempt must not add a
    // second warning.
    music.SetValue();
    int warnings = 0;
    for (const auto& line : e().log().lines()) {
        // The comparison yields true or false, which adds 1 or 0 to the count.
        warnings += line.text.find("mixer \"Plain\" exposes no parameter \"MusicVolume\"") != std::string::npos;
    }
    EXPECT_EQ(warnings, 1);
}

TEST_F(SoundControllerTest, EachVolumeSliderTurnsDownItsOwnGroupOnly) {
    struct Case {
        const char* what;
        bool musicSetting;  // else the effects setting
        float slider;
        const char* group;  // of the source heard
        float ratio;        // its loudness against full volume
    };
    // A level in decibels scales amplitude by 10^(dB / 20): -20 gives 0.1 and -6.0206 gives 0.5.
    // By that formula -80 would give 0.0001, which the tolerance of 1e-3 does not tell apart from
    // the 0 expected. The rows where setting and group do not match expect 1, meaning the source
    // is untouched.
    const Case cases[] = {
        {"music at -20 dB", true, -20.0f, "Music", 0.1f},
        {"music slider leaves effects", true, -20.0f, "Effects", 1.0f},
        {"effects at -6 dB", false, -6.0206f, "Effects", 0.5f},
        {"effects off", false, -80.0f, "Effects", 0.0f},
        {"effects slider leaves music", false, -80.0f, "Music", 1.0f},
    };
    // Each call builds its own engine and mixer, so playback starts from the same point and no
    // level carries over. Two calls that differ only in the slider value can therefore be compared
    // as a ratio.
    auto heard = [](const char* group, bool musicSetting, float slider) {
        auto engine = MakeEngine(ShippedAssets());
        GameObject& o = engine->world().Create("Radio");
        auto& radio = o.AddComponent<AudioSource>();
        radio.clip = Clip(*engine, "builtin:music");
        radio.loop = true;
        radio.setVolume(0.4f);
        radio.outputGroup = group;
        radio.Play();
        auto& slide = engine->world().Create("Slider").AddComponent<Slider>();
        slide.minValue = AudioMixer::kSilentDb;
        slide.maxValue = 0.0f;
        // The two components have different types, so one branch is cast to their common base to
        // give the conditional a single reference type.
        MixerVolumeSetting& setting = musicSetting ? static_cast<MixerVolumeSetting&>(o.AddComponent<BackgroundMusicVolume>())
                                                   : o.AddComponent<EffectsVolume>();
        setting.Slide = &slide;
        // The setting has to start before the slider is moved, because its start puts the stored
        // value into the slider and would undo an earlier move.
        engine->Tick(kFrame);
        slide.setValue(slider);
        // This slider has no change event wired to the setting, so the call is made by hand.
        setting.SetValue();
        SoundMixer mixer;
        return Rms(MixOneSecond(*engine, mixer));
    };
    for (const Case& c : cases) {
        const float full = heard(c.group, c.musicSetting, 0.0f);
        // A silent reference would make the division below meaningless.
        ASSERT_GT(full, 0.01f) << c.what;
        EXPECT_NEAR(heard(c.group, c.musicSetting, c.slider) / full, c.ratio, 1e-3f) << c.what;
    }
}

TEST_F(SoundControllerTest, TheTillRingsWhenCoinsComeInOnly) {
    GameObject& hub = e().world().Create("GameplayController");
    auto& wallet = hub.AddComponent<CoinsController>();
    // No clip is assigned, so the coin sound checked below is the component's own default. It sits
    // on the same object as the wallet.
    auto& till = hub.AddComponent<CoinSound>();
    Step();
    ASSERT_TRUE(till.Audio);
    EXPECT_EQ(till.Clip.name, "builtin:coin");
    wallet.Add_Coins(200);
    EXPECT_EQ(till.Audio->oneShots().size(), 1u);
    wallet.Subtract_Coins(50);
    // Still one: spending must not ring. No step has run since the first payment, so that sound
    // cannot have ended in the meantime either.
    EXPECT_EQ(till.Audio->oneShots().size(), 1u);
    wallet.Add_Coins(10);  // a second payment on top of the first
    // Each payment adds its own one-shot, so a second one does not cut off the first.
    EXPECT_EQ(till.Audio->oneShots().size(), 2u);
    // 200 - 50 + 10.
    EXPECT_EQ(Progress::TotalCoins(), 160);
    SoundMixer mixer;
    EXPECT_GT(Rms(MixOneSecond(e(), mixer)), 0.01f);

    // A wallet without a till still counts.
    GameObject& quiet = e().world().Create("Quiet wallet");
    quiet.AddComponent<CoinsController>().Add_Coins(5);
    // The balance is kept in the store and not in the component, so this second wallet continues
    // from 160.
    EXPECT_EQ(Progress::TotalCoins(), 165);
}

struct Storm {
    LightningEffect& lightning;
    AudioSource& source;
    ThunderSound& thunder;
};

// The interval limits decide who triggers the flashes: 1000 for both keeps the storm quiet for the
// length of a test, leaving just those made by calling Flash.
Storm MakeStorm(Engine& engine, float minInterval, float maxInterval) {
    GameObject& o = engine.world().Create("ThunderStorm");
    auto& lightning = o.AddComponent<LightningEffect>();
    lightning.minInterval = minInterval;
    lightning.maxInterval = maxInterval;
    auto& source = o.AddComponent<AudioSource>();
    // Keeps the source silent until thunder is played on it as a one-shot.
    source.playOnAwake = false;
    auto& thunder = o.AddComponent<ThunderSound>();
    return {lightning, source, thunder};
}

TEST_F(SoundControllerTest, ThunderFollowsEachFlashAfterItsDistanceDelay) {
    Storm storm = MakeStorm(e(), 1000.0f, 1000.0f);
    Step();
    storm.lightning.Flash();
    const double flashed = e().clock().time();
    // The result is not needed here: if no thunder comes within five seconds, the check on the
    // number of one-shots fails.
    RunUntil([&] { return !storm.source.oneShots().empty(); }, 5.0);
    const double delay = e().clock().time() - flashed;
    EXPECT_GE(delay, storm.thunder.minDelay - 1e-6);
    // Thunder starts on a step, so it can come up to one frame later than the longest delay.
    EXPECT_LE(delay, storm.thunder.maxDelay + kFrame);
    ASSERT_EQ(storm.source.oneShots().size(), 1u);
    EXPECT_EQ(storm.source.oneShots()[0].clip->name, "builtin:thunder");
    // The loudness varies between farVolume for the most distant strike and full volume.
    EXPECT_GE(storm.source.oneShots()[0].volumeScale, storm.thunder.farVolume);
    EXPECT_LE(storm.source.oneShots()[0].volumeScale, 1.0f);

    // Two quick strikes roll on top of each other.
    storm.lightning.Flash();
    Step();
    storm.lightning.Flash();
    // Waits out the longest delay at 60 steps per second, plus two steps to spare for the part of
    // a frame lost in the conversion to int. A delay of 2.5 would give 152 steps.
    Step(static_cast<int>(storm.thunder.maxDelay * 60.0f) + 2);
    // The first strike's thunder is still sounding and counts along with the two new ones.
    EXPECT_EQ(storm.source.oneShots().size(), 3u);
    EXPECT_EQ(storm.thunder.pending(), 0u);
}

TEST_F(SoundControllerTest, EveryFlashOfARunningStormIsHeardAndAStormSwitchedOffIsSilent) {
    Storm storm = MakeStorm(e(), 1.0f, 2.0f);
    int started = 0;
    std::size_t shots = 0;
    for (int f = 0; f < 20 * 60; ++f) {
        Step();
        // Counts by growth of the list, because finished one-shots leave it and its size alone
        // would not give the number started.
        if (storm.source.oneShots().size() > shots) started += static_cast<int>(storm.source.oneShots().size() - shots);
        shots = storm.source.oneShots().size();
    }
    // Twenty seconds with at most two between flashes makes about ten, so eight leaves some room.
    EXPECT_GE(storm.lightning.flashCount(), 8);
    // A flash near the end may still be waiting for its thunder, so the pending ones are added
    // before comparing.
    EXPECT_EQ(started + static_cast<int>(storm.thunder.pending()), storm.lightning.flashCount());

    storm.lightning.gameObject().SetActive(false);
    storm.lightning.Flash();
    storm.lightning.gameObject().SetActive(true);
    // Set before the next step, so that the storm does not flash by itself once it is back on and
    // add a pending thunder that has nothing to do with the check.
    storm.lightning.minInterval = storm.lightning.maxInterval = 1000.0f;
    Step();
    EXPECT_EQ(storm.thunder.pending(), 0u) << "a flash while the storm was off";
}

TEST(GameMixerAsset, HasMusicAndEffectsUnderMasterExposingTheirVolumes) {
    Engine engine({.assetsDir = ShippedAssets(), .echoLog = false});
    const auto mixer = AudioMixer::LoadAsset(engine.assets(), "GameMixer");
    // The first element spells out std::pair so that the list's element type can be deduced; the
    // second pair of braces is then converted to it.
    for (auto [group, parameter] : {std::pair{"Music", "MusicVolume"}, {"Effects", "EffectsVolume"}}) {
        const AudioMixer::Group* g = mixer->FindGroup(group);
        // The test has to stop on a missing group, since the following lines read through the
        // pointer.
        ASSERT_NE(g, nullptr) << group;
        EXPECT_EQ(g->parent, "Master") << group;
        EXPECT_EQ(g->volumeParameter, parameter) << group;
        // The asset itself leaves both groups at full level, and a quieter level comes from the
        // volume settings.
        EXPECT_EQ(mixer->GetFloat(parameter), 0.0f) << group;
    }
}

}  // namespace
}  // namespace busline::test
