/*
 * Checks how SelectionMenuController sets the hour, sun, fog and rain, and how SkyboxRotation
 * turns the backdrop. The fixture builds a small world in its own seeded engine and wires the
 * controller to it by hand. Some tests call the controller's setters directly; others let Start
 * choose, through the first engine tick or by calling it. Results are read from the sky, the
 * light, the effect objects and the engine's RenderSettings.
 */
#include <gtest/gtest.h>

#include <map>
#include <tuple>

#include "core/Engine.h"
#include "core/GameObject.h"
#include "frame/Progress.h"
#include "menus/SelectionMenuController.h"
#include "menus/SkyboxRotation.h"
#include "render/Light.h"
#include "render/RenderSettings.h"

namespace busline {
namespace {

// A sky with a sun light, two rain effects and a thunder effect.
class EnvironmentTest : public ::testing::Test {
protected:
    explicit EnvironmentTest(std::uint64_t seed = 1) : engine_({.seed = seed, .echoLog = false}) {
        GameObject& skyObject = engine_.world().Create("Sky");
        sky = &skyObject.AddComponent<Sky>();
        // 11.0 matches none of the preset hours, so a sky left alone can be told from one that was
        // set.
        sky->timeOfDay = 11.0f;
        sun = &skyObject.AddComponent<Light>();
        for (int i = 0; i < 2; ++i) rain.push_back(&engine_.world().Create("Rain"));
        thunder = &engine_.world().Create("Thunder");
        controller = &engine_.world().Create("Selection").AddComponent<SelectionMenuController>();
        controller->skyManager = sky;
        for (GameObject* r : rain) controller->RainParticles.emplace_back(r);
        controller->ThunderStorm.emplace_back(thunder);
    }

    bool Raining() const { return rain[0]->activeSelf() && rain[1]->activeSelf() && thunder->activeSelf(); }
    RenderSettings& render() { return RenderSettings::Of(engine_); }
    void Step() { engine_.Tick(1.0f / 60.0f); }

    Engine engine_;
    Sky* sky = nullptr;
    Light* sun = nullptr;
    std::vector<GameObject*> rain;
    GameObject* thunder = nullptr;
    SelectionMenuController* controller = nullptr;
};

TEST_F(EnvironmentTest, TheFirstLevelIsAlwaysAClearAfternoon) {
    render().fog = true;
    Step();
    EXPECT_FLOAT_EQ(sky->timeOfDay, 14.5f);
    EXPECT_FLOAT_EQ(sky->sunIntensity, 0.7f);
    EXPECT_FLOAT_EQ(sun->intensity, 0.7f);
    EXPECT_FALSE(render().fog);
    EXPECT_FALSE(rain[0]->activeSelf() || thunder->activeSelf());
}

TEST_F(EnvironmentTest, TimePresetsWithUnknownValuesGivingTheAfternoon) {
    // The map walks its keys in order: -1 runs first, on a sky at 11.0, and 7 runs after 3 has set
    // 20.0. Both unknown values therefore have to write 14.5 themselves.
    for (auto [preset, hours] : std::map<int, float>{{0, 6.5f}, {1, 14.5f}, {2, 17.8f}, {3, 20.0f}, {7, 14.5f}, {-1, 14.5f}}) {
        controller->TimeLine(preset);
        EXPECT_FLOAT_EQ(sky->timeOfDay, hours) << "preset " << preset;
    }
}

TEST_F(EnvironmentTest, WeatherPresets) {
    struct Case {
        int value;
        float sun;
        bool fog;
        float density;
        bool rain;
    };
    // Row order matters because the density carries over: rain sets 0.009, fog sets 0.0092, and
    // the two clear rows still expect 0.0092.
    for (const Case& c : {Case{1, 0.15f, true, 0.009f, true}, Case{2, 0.15f, true, 0.0092f, false}, Case{0, 0.7f, false, 0.0092f, false},
                          Case{5, 0.7f, false, 0.0092f, false}}) {
        controller->WeatherSelection(c.value);
        EXPECT_FLOAT_EQ(sky->sunIntensity, c.sun) << "weather " << c.value;
        EXPECT_EQ(render().fog, c.fog) << "weather " << c.value;
        if (c.fog) {
            EXPECT_EQ(render().fogMode, FogMode::Exponential);
        }
        // Clearing after fog leaves the last density in place.
        EXPECT_FLOAT_EQ(render().fogDensity, c.density) << "weather " << c.value;
        EXPECT_EQ(Raining(), c.rain) << "weather " << c.value;
    }
}

TEST_F(EnvironmentTest, RainForcesTheEarlyMorning) {
    controller->TimeLine(3);
    controller->WeatherSelection(1);
    EXPECT_FLOAT_EQ(sky->timeOfDay, 6.3f);
    controller->TimeLine(2);
    controller->WeatherSelection(2);
    EXPECT_FLOAT_EQ(sky->timeOfDay, 17.8f) << "fog keeps the hour";
}

TEST_F(EnvironmentTest, TheScenesOwnSkyStaysButTwoNumbersAreStillDrawn) {
    render().fog = true;
    render().fogDensity = 0.05f;
    // A copy of the generator from before the call. After two draws it should stand where the
    // engine's generator stands, so the next number from each must match.
    Random before = engine_.random();
    controller->SelectEnvironment(2);
    EXPECT_FLOAT_EQ(sky->timeOfDay, 11.0f);
    EXPECT_TRUE(render().fog);
    EXPECT_FLOAT_EQ(render().fogDensity, 0.05f);
    before.Range(0, 3);
    before.Range(0, 3);
    EXPECT_EQ(before.Range(0, 1000), engine_.random().Range(0, 1000)) << "exactly two draws";
}

// Later levels: over many scene starts every drawn outcome appears, 20:00
// never does, and rain always comes with 6.3.
TEST_F(EnvironmentTest, LaterLevelsDrawTheirEnvironment) {
    Progress::SetSelectedLevel(3);
    std::map<std::tuple<float, bool, bool>, int> seen;
    for (int run = 0; run < 400; ++run) {
        // The outcome that keeps the scene's own sky writes nothing, so hour, fog and rain are
        // reset each run; otherwise the previous result would be counted again.
        sky->timeOfDay = 11.0f;
        render().fog = false;
        controller->isRainy(false);  // as the scene is authored
        controller->Start();
        EXPECT_NE(sky->timeOfDay, 20.0f);
        if (Raining()) {
            EXPECT_FLOAT_EQ(sky->timeOfDay, 6.3f);
        }
        ++seen[{sky->timeOfDay, render().fog, Raining()}];
    }
    // A quarter of 400 runs is 100, so 60 leaves room for chance. The remaining 200 or so spread
    // over six outcomes, about 33 each on average against a floor of 10. An outcome that never
    // came up reads as 0 and fails.
    EXPECT_GT((seen[{11.0f, false, false}]), 60) << "the scene's own sky about a quarter of the time";
    EXPECT_GT((seen[{6.3f, true, true}]), 60) << "rain about a quarter of the time";
    for (float hours : {6.5f, 14.5f, 17.8f}) {
        EXPECT_GT((seen[{hours, true, false}]), 10) << "fog at " << hours;
        EXPECT_GT((seen[{hours, false, false}]), 10) << "clear at " << hours;
    }
}

TEST_F(EnvironmentTest, TheBackdropTurnsWithScaledTimeFromItsCurrentAngle) {
    Material& backdrop = render().skyboxMaterial(engine_);
    backdrop.SetFloat("_Rotation", 350.0f);
    auto& rotation = engine_.world().Create("Backdrop").AddComponent<SkyboxRotation>();
    rotation.RotationSpeed = 6.0f;
    engine_.clock().setTimeScale(0.5f);
    // 600 frames of 1/60 s make 10 s, which the time scale halves to 5 s; at 6 degrees per second
    // that adds 30, ending at 380.
    for (int i = 0; i < 600; ++i) Step();
    EXPECT_NEAR(backdrop.GetFloat("_Rotation"), 350.0f + 6.0f * 0.5f * 10.0f, 0.05f) << "no wrap past 360";
    EXPECT_FLOAT_EQ(rotation.StartingRotation, backdrop.GetFloat("_Rotation"));
}

}  // namespace
}  // namespace busline
