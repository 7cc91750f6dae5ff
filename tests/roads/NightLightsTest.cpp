/*
 * Checks that NightLights turns its child renderers on after dark and scales their brightness with
 * the sun. Each test builds a small world through Lights, sets the hour on the sky and ticks once
 * before reading the renderers, because the change is made during the tick.
 */
#include <gtest/gtest.h>

#include "core/Engine.h"
#include "render/MeshRenderer.h"
#include "roads/NightLights.h"
#include "sky/Sky.h"

namespace busline::test {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// The pointers refer to objects in the engine's world. Without a sky that pointer stays null, so
// only tests that ask for one may set the hour.
struct Lights {
    Engine engine{{.echoLog = false}};
    Sky* sky = nullptr;
    NightLights* lights = nullptr;
    MeshRenderer* windows = nullptr;
    MeshRenderer* pool = nullptr;

    explicit Lights(bool withSky) {
        if (withSky) {
            sky = &engine.world().Create("Sky").AddComponent<Sky>();
            sky->updateSky = false;
        }
        GameObject& group = engine.world().Create("Night Lights");
        lights = &group.AddComponent<NightLights>();
        windows = &engine.world().Create("Windows", &group.transform()).AddComponent<MeshRenderer>();
        // The two shaders take their light differently: the tests read the Unlit renderer's color
        // and the Transparent one's emissionColor.
        windows->ownMaterial().shader = "Unlit";
        pool = &engine.world().Create("Pool", &group.transform()).AddComponent<MeshRenderer>();
        pool->ownMaterial().shader = "Transparent";
    }
};

TEST(NightLights, FollowTheSunFromDuskToDawn) {
    struct HourCase {
        float hour;
        bool lit;
    };
    Lights l(true);
    // The hours jump about and lie on both sides of midnight, so the state must follow the present
    // hour and not the one before.
    for (const HourCase& c : {HourCase{12.0f, false}, {23.0f, true}, {3.0f, true}, {9.0f, false}, {19.5f, true}, {15.0f, false}}) {
        SCOPED_TRACE(c.hour);
        l.sky->timeOfDay = c.hour;
        l.engine.Tick(kFrame);
        EXPECT_EQ(l.lights->lit(), c.lit);
        EXPECT_EQ(l.windows->enabled(), c.lit);
        EXPECT_EQ(l.pool->enabled(), c.lit);
    }
}

TEST(NightLights, ShineFullyAtMidnightAndDimmerAtDusk) {
    Lights l(true);
    l.sky->timeOfDay = 0.0f;
    l.engine.Tick(kFrame);
    EXPECT_FLOAT_EQ(l.windows->currentMaterial().color.r, 1.0f);
    EXPECT_FLOAT_EQ(l.pool->currentMaterial().emissionColor.r, NightLights::kPoolGlow.r);
    // Copied as a number, because the next tick changes the material.
    const float midnight = l.pool->currentMaterial().emissionColor.g;
    // Just after sunset the sun is barely down: lit, not yet at full strength.
    l.sky->timeOfDay = 18.2f;
    l.engine.Tick(kFrame);
    ASSERT_TRUE(l.lights->lit());
    EXPECT_LT(l.windows->currentMaterial().color.r, 1.0f);
    EXPECT_GT(l.windows->currentMaterial().color.r, 0.3f);
    EXPECT_LT(l.pool->currentMaterial().emissionColor.g, midnight);
}

TEST(NightLights, StayOffWithoutASky) {
    Lights l(false);
    // With no sky there is no hour to go by, and several ticks show that the lights stay dark.
    for (int i = 0; i < 3; ++i) l.engine.Tick(kFrame);
    EXPECT_FALSE(l.lights->lit());
    EXPECT_FALSE(l.windows->enabled());
}

}  // namespace
}  // namespace busline::test
