#include <gtest/gtest.h>

#include "GfxFixture.h"
#include "core/GameObject.h"
#include "gfx/SceneGatherer.h"
#include "render/Camera.h"
#include "render/Light.h"
#include "render/MeshRenderer.h"
#include "render/RenderSettings.h"
#include "sky/Sky.h"

namespace busline::test {
namespace {

class SceneGathererTest : public EngineFixture {
protected:
    FrameScene Gather() {
        FrameScene s;
        SceneGatherer::Gather(engine(), {320, 240}, s);
        return s;
    }
    Light& AddLight(LightType type, Vec3 position, float intensity = 1.0f) {
        GameObject& o = world().Create("Light");
        o.transform().setPosition(position);
        auto& l = o.AddComponent<Light>();
        l.type = type;
        l.intensity = intensity;
        return l;
    }
};

TEST_F(SceneGathererTest, PrefersTheMainCameraElseTheFirstEnabledOne) {
    GameObject& plain = AddCamera({0, 0, 0}, {0, 0, 0}, "Untagged");
    EXPECT_EQ(SceneGatherer::ChooseCamera(world()), plain.GetComponent<Camera>());
    GameObject& main = AddCamera({5, 0, 0}, {0, 0, 0}, "MainCamera");
    EXPECT_EQ(SceneGatherer::ChooseCamera(world()), main.GetComponent<Camera>());
    main.GetComponent<Camera>()->setEnabled(false);
    EXPECT_EQ(SceneGatherer::ChooseCamera(world()), plain.GetComponent<Camera>());
    plain.SetActive(false);
    EXPECT_EQ(SceneGatherer::ChooseCamera(world()), nullptr);
    EXPECT_FALSE(Gather().hasCamera);
}

TEST_F(SceneGathererTest, KeepsVisibleEnabledRenderersAndCullsTheRest) {
    AddCamera({0, 0, -10}, {0, 0, 0});
    AddBox("Ahead", {0, 0, 0}, {1, 0, 0, 1});
    AddBox("Behind", {0, 0, -30}, {1, 0, 0, 1});
    AddBox("FarLeft", {-200, 0, 5}, {1, 0, 0, 1});
    AddBox("Off", {0, 1, 0}, {1, 0, 0, 1}).GetComponent<MeshRenderer>()->setEnabled(false);
    AddBox("Glass", {0, 2, 0}, {1, 1, 1, 0.5f});
    AddBox("Sign", {0, 3, 0}, {1, 1, 1, 1}).GetComponent<MeshRenderer>()->ownMaterial().shader = "Unlit";
    const FrameScene s = Gather();
    ASSERT_EQ(s.opaque.size(), 2u);
    EXPECT_FALSE(s.opaque[0].unlit);
    EXPECT_TRUE(s.opaque[1].unlit);
    ASSERT_EQ(s.transparent.size(), 1u);
    // A big object whose centre is off screen still draws.
    AddBox("Wide", {0, 0, -12}, {1, 1, 1, 1}, {30, 1, 30});
    EXPECT_EQ(Gather().opaque.size(), 3u);
}

TEST_F(SceneGathererTest, SunComesFromTheSkyWhenThereIsOne) {
    AddCamera({0, 0, 0}, {0, 0, 0});
    Light& sun = AddLight(LightType::Directional, {0, 0, 0}, 0.5f);
    sun.transform().setEulerAngles({90, 0, 0});  // shining straight down
    FrameScene s = Gather();
    EXPECT_NEAR(s.towardSun.y, 1.0f, 1e-4f);
    EXPECT_NEAR(s.sunColor.r, sun.color.r * 0.5f, 1e-4f);
    EXPECT_EQ(s.ambient, Vec3(RenderSettings::Of(engine()).ambientLight.r, RenderSettings::Of(engine()).ambientLight.g,
                              RenderSettings::Of(engine()).ambientLight.b));

    auto& sky = world().Create("Sky").AddComponent<Sky>();
    sky.timeOfDay = 9.0f;
    s = Gather();
    const SkyLighting l = sky.lighting();
    EXPECT_NEAR(glm::dot(s.towardSun, glm::normalize(l.towardSun)), 1.0f, 1e-4f);
    EXPECT_NEAR(s.ambient.g, l.ambientColor.g, 1e-5f);
    sky.timeOfDay = 0.0f;
    EXPECT_EQ(Gather().sunColor, Vec3(0.0f));
}

TEST_F(SceneGathererTest, KeepsTheNearestEnabledPointAndSpotLights) {
    AddCamera({0, 0, 0}, {0, 0, 0});
    for (int i = 0; i < 12; ++i) AddLight(i % 2 ? LightType::Point : LightType::Spot, {0, 0, float(12 - i)});
    AddLight(LightType::Point, {0, 0, 0.5f}).setEnabled(false);
    const FrameScene s = Gather();
    ASSERT_EQ(s.lights.size(), SceneGatherer::kMaxLights);
    for (const SceneLight& l : s.lights) EXPECT_LE(l.position.z, 8.0f);
    int spots = 0;
    for (const SceneLight& l : s.lights) spots += l.cosHalfAngle > -1.5f ? 1 : 0;
    EXPECT_EQ(spots, 4);
}

TEST_F(SceneGathererTest, FogFollowsRenderSettings) {
    AddCamera({0, 0, 0}, {0, 0, 0});
    EXPECT_EQ(Gather().fogMode, 0);
    RenderSettings& rs = RenderSettings::Of(engine());
    rs.fog = true;
    for (auto [mode, index] : {std::pair{FogMode::Linear, 1}, std::pair{FogMode::Exponential, 2}, std::pair{FogMode::ExponentialSquared, 3}}) {
        rs.fogMode = mode;
        EXPECT_EQ(Gather().fogMode, index);
    }
}

}  // namespace
}  // namespace busline::test
