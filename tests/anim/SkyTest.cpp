/*
 * Checks the sky at two levels: the plain functions that turn an hour into sun direction, colours
 * and intensity, and the component that keeps a clock and feeds it to them. The function tests
 * mostly use loose bounds and comparisons between hours, so colours can be retuned without
 * breaking them. The component tests set its public fields, tick the engine where the clock itself
 * matters, and read back the derived lighting.
 */
#include "AnimTestSupport.h"
#include "sky/Sky.h"
#include "sky/SkyTypes.h"

namespace busline::test {
namespace {

// Positive when red outweighs blue, as in a sunset, and negative for a blue sky.
float Warmth(const Color& c) { return c.r - c.b; }
float Brightness(const Color& c) { return (c.r + c.g + c.b) / 3.0f; }

TEST(SkyModel, Midnight) {
    const SkyLighting s = EvaluateSky(0.0f);
    EXPECT_LT(s.towardSun.y, -0.8f);
    EXPECT_EQ(s.sunIntensity, 0.0f);
    EXPECT_LT(Brightness(s.skyTopColor), 0.05f);
    EXPECT_LT(Brightness(s.ambientColor), 0.1f);
}

TEST(SkyModel, DawnInTheEastDuskInTheWest) {
    const SkyLighting dawn = EvaluateSky(6.0f);
    const SkyLighting dusk = EvaluateSky(18.0f);
    EXPECT_GT(dawn.towardSun.x, 0.99f);
    EXPECT_LT(dusk.towardSun.x, -0.99f);
    for (const SkyLighting& s : {dawn, dusk}) {
        EXPECT_NEAR(s.towardSun.y, 0.0f, 1e-4f);
        EXPECT_GT(s.sunIntensity, 0.0f);
        EXPECT_LT(s.sunIntensity, 0.2f);
        EXPECT_GT(Warmth(s.skyHorizonColor), 0.3f);  // a red horizon
        EXPECT_GT(Warmth(s.sunColor), 0.5f);
    }
    // The same sun height gives the same sky.
    EXPECT_NEAR(dawn.skyHorizonColor.r, dusk.skyHorizonColor.r, 1e-5f);
    EXPECT_NEAR(dawn.skyHorizonColor.g, dusk.skyHorizonColor.g, 1e-5f);
    EXPECT_NEAR(dawn.skyHorizonColor.b, dusk.skyHorizonColor.b, 1e-5f);
}

TEST(SkyModel, Noon) {
    // The second argument sets the strength of the full sun, which noon has to reach exactly.
    const SkyLighting s = EvaluateSky(12.0f, 0.7f);
    EXPECT_GT(s.towardSun.y, 0.85f);
    EXPECT_LT(s.towardSun.z, 0.0f);  // leaning south
    EXPECT_FLOAT_EQ(s.sunIntensity, 0.7f);
    EXPECT_GT(s.skyTopColor.b, s.skyTopColor.r + 0.4f);
    EXPECT_GT(Brightness(s.sunColor), 0.9f);
    EXPECT_GT(Brightness(s.ambientColor), Brightness(EvaluateSky(6.0f).ambientColor));
}

TEST(SkyModel, HoursWrap) {
    EXPECT_FLOAT_EQ(WrapHour(24.0f), 0.0f);
    EXPECT_FLOAT_EQ(WrapHour(25.5f), 1.5f);
    // Negative hours wrap up into the day as well, and 24 itself becomes 0, so results stay from 0
    // up to but not including 24.
    EXPECT_FLOAT_EQ(WrapHour(-1.0f), 23.0f);
    EXPECT_EQ(SunDirection(30.0f), SunDirection(6.0f));
    EXPECT_EQ(EvaluateSky(-6.0f).skyTopColor, EvaluateSky(18.0f).skyTopColor);
}

TEST(SkyComponent, WrapsOncePerFrameAndAdvancesInGameTime) {
    Engine engine({.echoLog = false});
    RegisterSkyTypes(engine.types());
    auto& sky = engine.world().Create("Sky").AddComponent<Sky>();
    sky.timeOfDay = 23.95f;
    engine.Tick(kFrame);
    sky.timeOfDay += 0.1f;  // the rest stop steps the clock past midnight
    engine.Tick(kFrame);
    // 23.95 + 0.1 = 24.05, which wraps to 0.05.
    EXPECT_NEAR(sky.timeOfDay, 0.05f, 1e-4f);

    sky.hoursPerSecond = 2.0f;
    engine.clock().setTimeScale(0.5f);
    RunFor(engine, 1.0f);
    // One second at half speed is 0.5 s of game time; at 2 hours per second that adds 1 hour to
    // 0.05.
    EXPECT_NEAR(sky.timeOfDay, 1.05f, 1e-3f);

    sky.updateSky = false;
    sky.timeOfDay = 26.0f;
    engine.Tick(kFrame);
    // With updating off the component leaves the stored hour alone, even one past 24.
    EXPECT_EQ(sky.timeOfDay, 26.0f);
    EXPECT_EQ(sky.lighting().towardSun, SunDirection(2.0f));  // derived values still wrap
}

TEST(SkyComponent, WeatherDimsTheSun) {
    Engine engine({.echoLog = false});
    auto& sky = engine.world().Create("Sky").AddComponent<Sky>();
    sky.timeOfDay = 14.5f;
    sky.sunIntensity = 0.15f;
    // In mid-afternoon the sun is at full strength, so the lighting gives back the component's own
    // setting.
    EXPECT_NEAR(sky.lighting().sunIntensity, 0.15f, 1e-3f);
    EXPECT_FALSE(sky.isNight());
    sky.timeOfDay = 20.0f;
    EXPECT_TRUE(sky.isNight());
}

}  // namespace
}  // namespace busline::test
