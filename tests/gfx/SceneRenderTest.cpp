#include <gtest/gtest.h>

#include "GfxFixture.h"
#include "core/GameObject.h"
#include "render/Camera.h"
#include "render/Light.h"
#include "render/MeshRenderer.h"
#include "render/RenderSettings.h"
#include "sky/Sky.h"

namespace busline::test {
namespace {

class SceneRenderTest : public GfxFixture {
protected:
    Camera& camera() { return *AddCamera({0, 3, -10}, {12, 0, 0}).GetComponent<Camera>(); }
    Sky& AddSky(float hour) {
        auto& sky = world().Create("Sky").AddComponent<Sky>();
        sky.timeOfDay = hour;
        return sky;
    }
    // Which channel wins at the point where the camera projects `world`.
    static const std::uint8_t* PixelAt(const CapturedFrame& frame, const Camera& cam, Vec3 world) {
        const Vec3 s = cam.WorldToScreenPoint(world, {float(frame.width), float(frame.height)});
        const int x = int(s.x), yFromTop = frame.height - 1 - int(s.y);
        EXPECT_TRUE(x >= 0 && x < frame.width && yFromTop >= 0 && yFromTop < frame.height) << world.x << "," << world.y << "," << world.z;
        return frame.pixel(std::clamp(x, 0, frame.width - 1), std::clamp(yFromTop, 0, frame.height - 1));
    }
};

TEST_F(SceneRenderTest, BoxesAppearWhereTheCameraProjectsThem) {
    Camera& cam = camera();
    AddSky(12.0f);
    AddBox("Red", {-3, 0.5f, 0}, {1, 0, 0, 1});
    AddBox("Green", {0, 0.5f, 2}, {0, 1, 0, 1});
    AddBox("Blue", {3, 0.5f, 0}, {0, 0, 1, 1});
    const CapturedFrame frame = app->Capture(engine());
    ASSERT_EQ(frame.width, 320);
    struct Case {
        Vec3 at;
        int channel;
    };
    for (const Case& c : {Case{{-3, 0.5f, 0}, 0}, Case{{0, 0.5f, 2}, 1}, Case{{3, 0.5f, 0}, 2}}) {
        const std::uint8_t* p = PixelAt(frame, cam, c.at);
        for (int other = 0; other < 3; ++other) {
            if (other != c.channel) {
                EXPECT_GT(p[c.channel], p[other] + 40) << "box of channel " << c.channel;
            }
        }
    }
    // Between the boxes, above them, is sky: no saturated primary there.
    const std::uint8_t* gap = PixelAt(frame, cam, {-1.5f, 3.0f, 0});
    EXPECT_LT(std::abs(int(gap[0]) - int(gap[1])), 120);
    EXPECT_EQ(app->lastStats().drawCalls, 4);  // sky + three boxes
    EXPECT_EQ(app->lastStats().triangles, 1u + 3u * 12u);
}

TEST_F(SceneRenderTest, OnlyEnabledRenderersOnActiveObjectsDraw) {
    Camera& cam = camera();
    AddSky(12.0f);
    AddBox("Hidden", {-3, 0.5f, 0}, {1, 0, 0, 1}).SetActive(false);
    AddBox("Off", {3, 0.5f, 0}, {1, 0, 0, 1}).GetComponent<MeshRenderer>()->setEnabled(false);
    const CapturedFrame frame = app->Capture(engine());
    for (Vec3 at : {Vec3(-3, 0.5f, 0), Vec3(3, 0.5f, 0)}) {
        const std::uint8_t* p = PixelAt(frame, cam, at);
        EXPECT_FALSE(p[0] > p[1] + 40 && p[0] > p[2] + 40);
    }
    EXPECT_EQ(app->lastStats().drawCalls, 1);
}

TEST_F(SceneRenderTest, NightIsDarkerThanDay) {
    camera();
    Sky& sky = AddSky(12.0f);
    for (int i = 0; i < 5; ++i) AddBox("Box", {-4.0f + 2.0f * float(i), 0.5f, 0}, {0.8f, 0.8f, 0.8f, 1});
    AddBox("Ground", {0, -0.05f, 0}, {0.5f, 0.6f, 0.5f, 1}, {40, 0.1f, 40});
    const double day = MeanBrightness(app->Capture(engine()));
    sky.timeOfDay = 0.0f;
    const double night = MeanBrightness(app->Capture(engine()));
    EXPECT_LT(night, day * 0.5) << "day " << day << " night " << night;
}

TEST_F(SceneRenderTest, HeadlightSpotLightsTheGroundAtNight) {
    Camera& cam = camera();
    AddSky(0.0f);
    AddBox("Ground", {0, -0.05f, 0}, {0.8f, 0.8f, 0.8f, 1}, {40, 0.1f, 40});
    const Vec3 lit{0, 0, 4};
    const double dark = PixelAt(app->Capture(engine()), cam, lit)[0];
    GameObject& lamp = world().Create("Headlight");
    lamp.transform().setPosition({0, 2, 2});
    lamp.transform().LookAt(lit);
    auto& light = lamp.AddComponent<Light>();
    light.type = LightType::Spot;
    light.range = 15.0f;
    light.spotAngle = 60.0f;
    light.intensity = 2.0f;
    EXPECT_GT(PixelAt(app->Capture(engine()), cam, lit)[0], dark + 60);
    light.setEnabled(false);
    EXPECT_NEAR(PixelAt(app->Capture(engine()), cam, lit)[0], dark, 2);
}

TEST_F(SceneRenderTest, FogPullsDistantObjectsToTheFogColour) {
    Camera& cam = camera();
    AddSky(12.0f);
    const Vec3 far{0, 0.5f, 60};
    AddBox("Far", far, {1, 0, 0, 1}, Vec3(6.0f));
    const int clear = PixelAt(app->Capture(engine()), cam, far)[1];
    RenderSettings& fog = RenderSettings::Of(engine());
    fog.fog = true;
    fog.fogMode = FogMode::Exponential;
    fog.fogDensity = 0.08f;
    const std::uint8_t* fogged = PixelAt(app->Capture(engine()), cam, far);
    EXPECT_GT(int(fogged[1]), clear + 60);  // the red box went grey-blue
}

}  // namespace
}  // namespace busline::test
