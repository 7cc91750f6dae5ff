/*
 * Checks the render types by their state and the numbers they return; nothing is drawn. Tests of
 * loading write small JSON files into the fixture's temporary folder and read them back through
 * the engine. Bad input is expected to surface in one of two ways: loading an asset or settings
 * throws LoadError, while a bad call during play leaves a message in the engine's log.
 */
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "render/Application.h"
#include "render/Camera.h"
#include "render/MeshRenderer.h"
#include "render/QualitySettings.h"
#include "render/RenderSettings.h"
#include "render/RenderTypes.h"
#include "render/Screen.h"

namespace busline::test {
namespace {

class RenderTest : public UiFixture {};

// Three renderers share one loaded material until ownMaterial() gives a renderer its own copy.
// currentMaterial() returns that copy if there is one, and the shared asset otherwise.
TEST_F(RenderTest, RendererMaterialCopiesAreIndependent) {
    Write("materials/bus_paint.json", R"({"color": "#FFCC00", "emissionColor": [0.1, 0, 0], "shader": "Standard"})");
    Write("scenes/scenes.json", R"({"first": "T", "scenes": [{"name": "T", "file": "T.json"}]})");
    Write("scenes/T.json", R"({"objects": [
        {"name": "Bus1", "components": [{"type": "MeshRenderer", "material": "bus_paint", "mesh": "bus_body"}]},
        {"name": "Bus2", "components": [{"type": "MeshRenderer", "material": "bus_paint", "mesh": "bus_body"}]},
        {"name": "Bus3", "components": [{"type": "MeshRenderer", "material": "bus_paint", "mesh": "bus_body"}]}]})");
    ASSERT_TRUE(engine().scenes().LoadSceneNow("T"));
    auto* bus1 = world().Find("Bus1")->GetComponent<MeshRenderer>();
    auto* bus2 = world().Find("Bus2")->GetComponent<MeshRenderer>();
    auto* bus3 = world().Find("Bus3")->GetComponent<MeshRenderer>();
    // The rest depends on this: if each bus had loaded its own material, the colours would stay
    // apart without any copying.
    ASSERT_EQ(bus1->material.get(), bus2->material.get());  // one shared asset
    // #FFCC00 in floats: CC is 204, and 204/255 = 0.8. Alpha is 1 when the file gives none.
    const Color yellow{1.0f, 0.8f, 0.0f, 1.0f};
    EXPECT_EQ(bus1->currentMaterial().color, yellow);

    bus1->ownMaterial().color = {1, 0, 0, 1};
    bus2->ownMaterial().color = {0, 0, 1, 1};
    EXPECT_EQ(bus1->currentMaterial().color, (Color{1, 0, 0, 1}));
    EXPECT_EQ(bus2->currentMaterial().color, (Color{0, 0, 1, 1}));
    EXPECT_EQ(bus3->currentMaterial().color, yellow);
    // The shared asset itself must stay yellow, even for a renderer that now has its own copy.
    EXPECT_EQ(bus1->material->color, yellow);
    EXPECT_EQ(bus2->currentMaterial().emissionColor, (Color{0.1f, 0, 0, 1}));  // the copy keeps the rest

    // By name, from a binding or a message, with the data-file colour rules.
    world().Find("Bus3")->SendMessage("SetColor", std::string("#00FF00"));
    EXPECT_EQ(bus3->currentMaterial().color, (Color{0, 1, 0, 1}));
    world().Find("Bus3")->SendMessage("SetColor", std::string("green"));
    // A bad colour sent by message is logged with the object's name instead of being thrown at the
    // sender.
    EXPECT_TRUE(engine().log().Contains("MeshRenderer \"Bus3\" SetColor: /: a colour string must look like #RRGGBB"));
    // Drops the copy, so the renderer shows the shared asset again.
    bus3->ResetOwnMaterial();
    EXPECT_EQ(bus3->currentMaterial().color, yellow);
}

TEST_F(RenderTest, MaterialsLoadOrFailNamingFileAndField) {
    Write("materials/glass.json", R"({"color": [0.8, 0.9, 1, 0.3], "shader": "Transparent"})");
    Write("materials/typo.json", R"({"colour": [1, 1, 1]})");
    Write("materials/odd.json", R"({"shader": "Toon"})");
    EXPECT_EQ(Material::LoadAsset(engine().assets(), "glass")->shader, "Transparent");
    EXPECT_EQ(Material::LoadAsset(engine().assets(), "glass")->name, "glass");
    EXPECT_EQ(Material::LoadAsset(engine().assets(), "builtin:unlit")->shader, "Unlit");
    // Each name is paired with a part of the message it must produce. A misspelt field is an
    // error, not a silent default.
    const std::pair<const char*, const char*> bad[] = {
        {"typo", "typo.json: /colour: record has no field \"colour\""},
        {"odd", "odd.json: /shader: unknown shader \"Toon\""},
        {"chrome", "chrome.json does not exist"},
        {"builtin:gold", "no built-in material \"builtin:gold\""},
    };
    for (auto [name, message] : bad) {
        try {
            Material::LoadAsset(engine().assets(), name);
            // Reached only if loading did not throw, so a bad asset that is accepted fails the
            // test too.
            ADD_FAILURE() << name << " loaded";
        } catch (const LoadError& e) {
            EXPECT_NE(std::string(e.what()).find(message), std::string::npos) << e.what();
        }
    }
}

// The camera stands at x = 10 looking along +X, so a point's depth is its x minus 10. At 20 m half
// the view is 11.547 m tall for 360 pixels, so 5 m up adds 155.88 pixels: 360 + 155.88 = 515.88.
// At 10 m the same 5 m spans twice as many, 311.77.
TEST_F(RenderTest, CameraProjectsForwardUpAndRightTheGameWay) {
    auto& camera = world().Create("Camera").AddComponent<Camera>();
    camera.transform().setPosition({10, 2, 0});
    camera.transform().setEulerAngles({0, 90, 0});  // yaw right: now looking along +X
    const Vec2 screen{1280, 720};
    // 60 degrees vertical at 16:9: at 20 m the view is 23.09 m tall and 41.06 m wide.
    const struct {
        const char* what;
        Vec3 world;
        Vec3 expected;  // pixel x, pixel y, depth
    } cases[] = {
        {"straight ahead", {30, 2, 0}, {640, 360, 20}},
        {"to the right", {30, 2, -5}, {795.88f, 360, 20}},  // camera right is world -Z after the yaw
        {"above", {30, 7, 0}, {640, 515.88f, 20}},
        {"left and below, nearer", {20, -3, 5}, {328.23f, 48.23f, 10}},
    };
    for (const auto& c : cases) {
        const Vec3 p = camera.WorldToScreenPoint(c.world, screen);
        EXPECT_NEAR(p.x, c.expected.x, 0.05f) << c.what;
        EXPECT_NEAR(p.y, c.expected.y, 0.05f) << c.what;
        EXPECT_NEAR(p.z, c.expected.z, 1e-3f) << c.what;
    }
    // The sign of z is what tells a point behind the camera from one in front.
    EXPECT_LT(camera.WorldToScreenPoint({0, 2, 0}, screen).z, 0.0f);  // behind

    // Near and far planes map to -1 and 1 in clip space.
    const Mat4 proj = camera.projectionMatrix(16.0f / 9.0f);
    for (auto [distance, ndcZ] : {std::pair{camera.nearClipPlane, -1.0f}, std::pair{camera.farClipPlane, 1.0f}}) {
        // In view space the camera looks along -Z, hence the minus; dividing by w gives the
        // normalised depth.
        const Vec4 clip = proj * Vec4(0, 0, -distance, 1);
        EXPECT_NEAR(clip.z / clip.w, ndcZ, 1e-4f);
    }
    // The vertical field of view: a point at the top edge of the view lands on the top row.
    const float halfHeight = 20.0f * std::tan(glm::radians(camera.fieldOfView * 0.5f));
    EXPECT_NEAR(camera.WorldToScreenPoint({30, 2 + halfHeight, 0}, screen).y, 720, 0.5f);

    // Having a camera in the world is not enough: Main finds it by its tag.
    EXPECT_EQ(Camera::Main(world()), nullptr);
    camera.gameObject().setTag("MainCamera");
    EXPECT_EQ(Camera::Main(world()), &camera);
}

TEST_F(RenderTest, QualityLevelsAndExpensiveChanges) {
    InstallRenderState(engine());
    QualitySettings& quality = QualitySettings::Of(engine());
    EXPECT_EQ(quality.names(), (std::vector<std::string>{"Low", "Medium", "High"}));
    EXPECT_EQ(quality.GetQualityLevel(), 2);
    EXPECT_EQ(quality.antiAliasing(), 4);
    // The second argument says whether costly changes may apply now. With false, shadows switch at
    // once but anti-aliasing keeps its old 4 and is marked as pending.
    quality.SetQualityLevel(0, false);
    EXPECT_EQ(quality.shadows(), ShadowQuality::Disable);
    EXPECT_EQ(quality.antiAliasing(), 4);  // waits for a surface rebuild
    EXPECT_TRUE(quality.expensiveChangesPending());
    // With true both change together, and anti-aliasing takes Medium's value, 0.
    quality.SetQualityLevel(1, true);
    EXPECT_EQ(quality.shadows(), ShadowQuality::HardOnly);
    EXPECT_EQ(quality.antiAliasing(), 0);
    // One past the last level: the call is logged and the level stays at 1.
    quality.SetQualityLevel(3);
    EXPECT_EQ(quality.GetQualityLevel(), 1);
    EXPECT_TRUE(engine().log().Contains("SetQualityLevel: no quality level 3 (there are 0 to 2)"));
}

// The static setters write to the fixture's engine, so each value is read back from there or
// through the matching getter.
TEST_F(RenderTest, ApplicationAndScreenReadAndWriteEngineState) {
    Application::setTargetFrameRate(30);
    Application::setVSyncCount(1);
    EXPECT_EQ(engine().targetFrameRate, 30);
    EXPECT_EQ(engine().vSyncCount, 1);
    // Zero is not kept as a rate; it reads back as -1.
    Application::setTargetFrameRate(0);
    EXPECT_EQ(Application::targetFrameRate(), -1);
    Screen::SetResolution(1080, 1920, true);
    EXPECT_EQ(Screen::width(), 1080);
    EXPECT_EQ(Screen::height(), 1920);
    EXPECT_TRUE(Screen::fullScreen());
    // One bad side rejects the whole size, so the width from the call before remains.
    Screen::SetResolution(0, 600, false);
    EXPECT_EQ(Screen::width(), 1080);
    EXPECT_TRUE(engine().log().Contains("0x600 is not a window size"));
}

TEST_F(RenderTest, RenderSettingsFogAndLoading) {
    RenderSettings& settings = RenderSettings::Of(engine());
    EXPECT_EQ(engine().system<RenderSettings>(), &settings);
    // The factor is the share of the object's own colour that is left: 1 is clear, 0 is all fog.
    EXPECT_FLOAT_EQ(settings.FogFactor(1000.0f), 1.0f);  // fog off
    settings.fog = true;
    settings.fogMode = FogMode::Linear;
    settings.fogStartDistance = 100;
    settings.fogEndDistance = 300;
    EXPECT_FLOAT_EQ(settings.FogFactor(50), 1.0f);
    // Linear fog fades from start to end: (300 - 250) / (300 - 100) = 0.25. Distances outside that
    // range are clamped to 1 and 0.
    EXPECT_FLOAT_EQ(settings.FogFactor(250), 0.25f);
    EXPECT_FLOAT_EQ(settings.FogFactor(400), 0.0f);

    Write("settings/Rainy.json", R"({"fog": true, "fogMode": 1, "fogDensity": 0.02, "fogColor": "#808890"})");
    settings.Load(engine(), "Rainy");
    EXPECT_EQ(settings.fogMode, FogMode::Exponential);
    // Density times distance is 0.02 * 50 = 1, hence exp(-1).
    EXPECT_NEAR(settings.FogFactor(50), std::exp(-1.0f), 1e-5f);
    // The density here is valid but the fog flag is not, so this shows that a failed load applies
    // nothing.
    Write("settings/Broken.json", R"({"fog": "yes", "fogDensity": 0.5})");
    EXPECT_THROW(settings.Load(engine(), "Broken"), LoadError);
    EXPECT_FLOAT_EQ(settings.fogDensity, 0.02f);  // untouched
}

}  // namespace
}  // namespace busline::test
