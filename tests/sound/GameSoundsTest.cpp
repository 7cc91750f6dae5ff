// The bus's own sounds, heard through the mixer: indicator ticks in step with
// the lamps, door sounds once per open and close.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "SoundScene.h"
#include "anim/Animation.h"
#include "anim/Animator.h"
#include "passengers/DoorSound.h"
#include "vehicle/CarController.h"
#include "vehicle/IndicatorSound.h"

namespace busline::test {
namespace {

constexpr int kFrameSamples = 800;  // 1/60 s at 48 kHz
constexpr float kFrame = 1.0f / 60.0f;

// Moments (seconds from `start`) where a click begins: a 2 ms block louder
// than 0.1 after at least 50 ms below 0.05.
std::vector<double> Onsets(const std::vector<float>& stereo, double start) {
    // 96 frames are 2 ms at 48 kHz, so the 25 quiet blocks asked for below make the 50 ms.
    constexpr std::size_t kBlock = 96;
    std::vector<double> onsets;
    // Starts far above 25 so that a click in the very first block counts as an onset.
    int quietBlocks = 1000;
    for (std::size_t b = 0; (b + 1) * kBlock * 2 <= stereo.size(); ++b) {
        float peak = 0.0f;
        // Only the left channel is read, which is enough for a sound that plays on both.
        for (std::size_t f = b * kBlock; f < (b + 1) * kBlock; ++f) peak = std::max(peak, std::abs(stereo[2 * f]));
        if (peak > 0.1f && quietBlocks >= 25) onsets.push_back(start + static_cast<double>(b * kBlock) / 48000.0);
        // A peak between 0.05 and 0.1 is no onset but still resets the count, so a fading tail has
        // to drop below 0.05 before the next click can register.
        quietBlocks = peak < 0.05f ? quietBlocks + 1 : 0;
    }
    return onsets;
}

// Holds references into the scene's world, so a Bus must not be used after its SoundScene is gone.
struct Bus {
    GameObject& object;
    CarController& car;
    GameObject& leftLamp;
    GameObject& rightLamp;
    AudioSource& relay;
};

Bus MakeBus(SoundScene& scene) {
    GameObject& bus = scene.engine.world().Create("Bus");
    // No Rigidbody or model: the indicator and its lamps need neither.
    auto& car = bus.AddComponent<CarController>();
    GameObject& left = scene.engine.world().Create("Indicator FL", &bus.transform());
    GameObject& right = scene.engine.world().Create("Indicator FR", &bus.transform());
    car.leftIndicators = {&left};
    car.rightIndicators = {&right};
    auto& relay = bus.AddComponent<AudioSource>();
    // The relay has its clip but must not start by itself, or the tick count would include a sound
    // that no lamp caused.
    relay.playOnAwake = false;
    relay.clip = {"builtin:indicator", scene.Clip("builtin:indicator")};
    bus.AddComponent<IndicatorSound>();
    return {bus, car, left, right, relay};
}

TEST(IndicatorSound, TicksOnEveryLampChangeAndIsSilentWhenOff) {
    struct Case {
        IndicatorState state;
        float period;
    };
    // The half periods are 0.4, 0.3 and 0.5 s, so switching on at about 0.55 s falls in the second
    // half of the first blink in each case.
    const Case cases[] = {{IndicatorState::Left, 0.8f}, {IndicatorState::Right, 0.6f}, {IndicatorState::All, 1.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE("period " + std::to_string(c.period));
        SoundScene scene;
        Bus bus = MakeBus(scene);
        bus.car.indicatorPeriod = c.period;
        // Switched on part way into a blink, as a driver does.
        while (scene.engine.clock().time() < 0.55) scene.engine.Tick(kFrame);
        bus.car.indicator = c.state;
        const GameObject& lamp = c.state == IndicatorState::Right ? bus.rightLamp : bus.leftLamp;

        // The first piece is mixed after one more tick, so sample 0 of `heard` belongs to the
        // clock one frame from now.
        const double start = scene.engine.clock().time() + kFrame;
        std::vector<float> heard;
        std::vector<double> lampChanges;
        bool lit = lamp.activeSelf();
        while (scene.engine.clock().time() < 4.5) {
            scene.engine.Tick(kFrame);
            const auto piece = scene.Mix(kFrameSamples);
            heard.insert(heard.end(), piece.begin(), piece.end());
            // Tick comes before the lamp is read, so a change is stamped with the time of the
            // frame that shows it.
            if (lamp.activeSelf() != lit) lampChanges.push_back(scene.engine.clock().time());
            lit = lamp.activeSelf();
        }
        const std::vector<double> ticks = Onsets(heard, start);
        // Every half period the lamps change: count those after switching on.
        int blinks = 0;
        const double half = c.period / 2.0;
        // Blinks follow the engine clock, not the moment of switching on. With a period of 0.8 the
        // multiples of 0.4 from 0.8 to 4.4 count, k = 2 to 11, which makes 10. The small tolerance
        // settles multiples that land on the end time, such as 4.5 with a period of 1.0.
        for (int k = 1; k * half <= scene.engine.clock().time() + 1e-6; ++k) blinks += k * half > start - kFrame + 1e-6;
        EXPECT_EQ(static_cast<int>(ticks.size()), blinks);
        // Has to stop the test on a mismatch, since the loop below indexes both lists with one
        // counter.
        ASSERT_EQ(ticks.size(), lampChanges.size());
        // The window is centred half a frame before the lamp's time and is about 12 ms wide each
        // way, so a tick may begin from about 20 ms before that time to about 4 ms after it.
        for (std::size_t i = 0; i < ticks.size(); ++i) {
            // A lamp change shows on the first frame at or after it.
            EXPECT_NEAR(ticks[i], lampChanges[i] - 0.5 * kFrame, 0.6 * kFrame + 0.002) << "tick " << i;
        }

        bus.car.indicator = IndicatorState::Off;
        std::vector<float> after;
        for (int f = 0; f < 90; ++f) {
            scene.engine.Tick(kFrame);
            const auto piece = scene.Mix(kFrameSamples);
            after.insert(after.end(), piece.begin(), piece.end());
        }
        EXPECT_FALSE(bus.relay.isPlaying());
        // Skips the first 4800 frames, 0.1 s, so that a click still ringing at switch-off may die
        // away.
        EXPECT_LT(Peak({after.begin() + 2 * 4800, after.end()}), 1e-6f) << "silent once off";
    }
}

// How the test swings a door: as the bus code does with its Animator, or
// with the legacy clips.
struct DoorDriver {
    const char* name;
    // Plain function pointers, so the lambdas in the table cannot capture and must get the scene
    // and the door as arguments.
    void (*setUp)(SoundScene&, GameObject&);
    void (*swing)(GameObject&, bool open);
};

const DoorDriver kDrivers[] = {
    {"animator",
     [](SoundScene& scene, GameObject& door) {
         auto& animator = door.AddComponent<Animator>();
         animator.SetController({"VehicleDoor", AnimatorController::LoadAsset(scene.engine.assets(), "VehicleDoor")});
     },
     [](GameObject& door, bool open) {
         // Both flags are written on every swing, so exactly one is true and an old request cannot
         // linger beside the new one.
         door.GetComponent<Animator>()->SetBool("DoorOpen", open);
         door.GetComponent<Animator>()->SetBool("DoorClose", !open);
     }},
    {"legacy clips",
     [](SoundScene& scene, GameObject& door) {
         auto& animation = door.AddComponent<Animation>();
         animation.AddClip(AnimationClip::LoadAsset(scene.engine.assets(), "DoorOpen"));
         animation.AddClip(AnimationClip::LoadAsset(scene.engine.assets(), "DoorClose"));
     },
     [](GameObject& door, bool open) { door.GetComponent<Animation>()->Play(open ? "DoorOpen" : "DoorClose"); }},
};

TEST(DoorSound, PlaysOncePerOpenAndOncePerClose) {
    for (const DoorDriver& driver : kDrivers) {
        SCOPED_TRACE(driver.name);
        // The door's controller and clips are loaded from the assets directory, so the default
        // temporary directory will not do here.
        SoundScene scene(BUSLINE_ASSETS_DIR);
        GameObject& door = scene.engine.world().Create("Front Door");
        driver.setUp(scene, door);
        auto& source = door.AddComponent<AudioSource>();
        source.playOnAwake = false;
        source.setSpatialBlend(1.0f);
        // The source's own clip is the opening sound, and closeClip below is the closing one.
        // Different names let the test tell from `started` which of them played.
        source.clip = {"builtin:door", scene.Clip("builtin:door")};
        auto& sound = door.AddComponent<DoorSound>();
        sound.closeClip = {"builtin:click", scene.Clip("builtin:click")};

        // Which clip started, frame by frame, and whether anything was heard.
        std::vector<std::string> started;
        bool wasPlaying = false;
        float loudest = 0.0f;
        auto run = [&](float seconds) {
            for (int f = 0; f < static_cast<int>(seconds * 60.0f); ++f) {
                scene.engine.Tick(kFrame);
                loudest = std::max(loudest, Peak(scene.Mix(kFrameSamples)));
                // A start is either silence turning into playing or a playback time under one
                // frame. The second catches a restart while the sound was still running, which
                // isPlaying alone would hide.
                if (source.isPlaying() && (!wasPlaying || source.time() < kFrame)) started.push_back(source.clip.name);
                wasPlaying = source.isPlaying();
            }
        };
        run(1.0f);
        EXPECT_TRUE(started.empty()) << "a closed door at the start is silent";
        driver.swing(door, true);
        run(0.5f);
        driver.swing(door, true);  // told again while already open
        run(1.5f);
        EXPECT_GT(loudest, 0.2f);
        driver.swing(door, false);
        run(2.0f);
        driver.swing(door, false);
        run(1.0f);
        // Compares the whole list, so an extra start from the repeated swings fails as surely as a
        // missing or swapped one.
        EXPECT_EQ(started, (std::vector<std::string>{"builtin:door", "builtin:click"}));
    }
}

}  // namespace
}  // namespace busline::test
