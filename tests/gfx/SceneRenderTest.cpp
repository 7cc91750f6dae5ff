/*
 * Draws small scenes through the real renderer, captures the frame and judges it by its pixels and
 * by the draw counts in lastStats. A test places objects, captures, and either finds the pixel for
 * a world point by projecting it through the same camera or compares two whole frames. The counts
 * belong to the latest capture, so a test reads them before it captures again. ShadowRenderTest
 * adds a fixed scene, a box above a floor at noon, and measures its shadow as the difference in
 * brightness between two floor points. Thresholds leave room for rounding and shading while still
 * telling the cases apart.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "GfxFixture.h"
#include "content/MeshLibrary.h"
#include "core/GameObject.h"
#include "gfx/DrawBatcher.h"
#include "gfx/SceneUniforms.h"
#include "render/Camera.h"
#include "render/Light.h"
#include "render/LightningEffect.h"
#include "render/MeshRenderer.h"
#include "render/MeshStore.h"
#include "render/QualitySettings.h"
#include "render/RainEffect.h"
#include "render/RenderSettings.h"
#include "render/RenderWorld.h"
#include "sky/Sky.h"

namespace busline::test {
namespace {

class SceneRenderTest : public GfxFixture {
protected:
    // Creates another camera on every call, so a test calls it once and keeps the reference if it
    // needs to project points.
    Camera& camera() { return *AddCamera({0, 3, -10}, {12, 0, 0}).GetComponent<Camera>(); }
    Sky& AddSky(float hour) {
        auto& sky = world().Create("Sky").AddComponent<Sky>();
        sky.timeOfDay = hour;
        return sky;
    }
    // Which channel wins at the point where the camera projects `world`.
    static const std::uint8_t* PixelAt(const CapturedFrame& frame, const Camera& cam, Vec3 world) {
        const Vec3 s = cam.WorldToScreenPoint(world, {float(frame.width), float(frame.height)});
        // Screen y counts up from the bottom while rows count down from the top: in a frame 240
        // high, y = 0 is row 239.
        const int x = int(s.x), yFromTop = frame.height - 1 - int(s.y);
        EXPECT_TRUE(x >= 0 && x < frame.width && yFromTop >= 0 && yFromTop < frame.height) << world.x << "," << world.y << "," << world.z;
        // The check above records a failure but doesn't stop the helper, so the clamp keeps a
        // point off screen from reading outside the image.
        return frame.pixel(std::clamp(x, 0, frame.width - 1), std::clamp(yFromTop, 0, frame.height - 1));
    }
    static int Brightness(const std::uint8_t* p) { return (p[0] + p[1] + p[2]) / 3; }
    // Counts pixels whose red and green differences add up to more than 6: 4 + 3 counts, 3 + 3
    // does not. Blue and alpha are left out, and where sizes differ just the shared part is
    // compared. A result of 0 thus means alike within that tolerance, not byte for byte.
    static int DifferingPixels(const CapturedFrame& a, const CapturedFrame& b) {
        int n = 0;
        for (std::size_t i = 0; i + 3 < a.rgba.size() && i + 3 < b.rgba.size(); i += 4) {
            n += std::abs(int(a.rgba[i]) - int(b.rgba[i])) + std::abs(int(a.rgba[i + 1]) - int(b.rgba[i + 1])) > 6 ? 1 : 0;
        }
        return n;
    }
};

// A box hanging over a grey floor in the noon sun, with the point on the
// floor it shades and a point beside it in full sun.
class ShadowRenderTest : public SceneRenderTest {
protected:
    void SetUp() override {
        SceneRenderTest::SetUp();
        // Without a view there is nothing to draw into, so the scene isn't built and the pointers
        // below stay null.
        if (!view) return;
        cam = &camera();
        sky = &AddSky(12.0f);
        sky->updateSky = false;
        floor = AddBox("Floor", {0, -0.05f, 0}, {0.7f, 0.7f, 0.7f, 1}, {40, 0.1f, 40}).GetComponent<MeshRenderer>();
        const Vec3 boxAt{0, 2.5f, 0};
        box = AddBox("Box", boxAt, {0.8f, 0.3f, 0.3f, 1}, Vec3(1.6f)).GetComponent<MeshRenderer>();
        const Vec3 toSun = glm::normalize(sky->lighting().towardSun);
        // Follows the sun's ray from the box's centre down to y = 0, the floor's top. With toSun =
        // (0, 0.8, -0.6) the factor is 2.5 / 0.8 = 3.125, which gives (0, 0, 1.875). This needs
        // the sun above the horizon, since the height is divided by toSun.y.
        shaded = boxAt - toSun * (boxAt.y / toSun.y);
        // The box is 1.6 wide, so its shadow ends well before 4 units to the side. Both points lie
        // on the same floor, and the shadow is the main thing that sets them apart.
        sunny = shaded + Vec3(4.0f, 0, 0);
    }
    // How much darker the shaded point is than the sunny one.
    int Darkening() {
        const CapturedFrame frame = view->Capture(engine());
        return Brightness(PixelAt(frame, *cam, sunny)) - Brightness(PixelAt(frame, *cam, shaded));
    }

    // Borrowed pointers to components the world owns; a test may change them but must not delete
    // them.
    Camera* cam = nullptr;
    Sky* sky = nullptr;
    MeshRenderer* floor = nullptr;
    MeshRenderer* box = nullptr;
    Vec3 shaded{0.0f}, sunny{0.0f};
};

TEST_F(SceneRenderTest, BoxesAppearWhereTheCameraProjectsThem) {
    Camera& cam = camera();
    AddSky(12.0f);
    AddBox("Red", {-3, 0.5f, 0}, {1, 0, 0, 1});
    AddBox("Green", {0, 0.5f, 2}, {0, 1, 0, 1});
    AddBox("Blue", {3, 0.5f, 0}, {0, 0, 1, 1});
    const CapturedFrame frame = view->Capture(engine());
    ASSERT_EQ(frame.width, 320);
    struct Case {
        Vec3 at;
        int channel;
    };
    for (const Case& c : {Case{{-3, 0.5f, 0}, 0}, Case{{0, 0.5f, 2}, 1}, Case{{3, 0.5f, 0}, 2}}) {
        const std::uint8_t* p = PixelAt(frame, cam, c.at);
        for (int other = 0; other < 3; ++other) {
            if (other != c.channel) {
                // The winning channel must lead both others by 40 of 255, which sun, ambient light
                // and the tone curve leave intact for a pure colour.
                EXPECT_GT(p[c.channel], p[other] + 40) << "box of channel " << c.channel;
            }
        }
    }
    // Between the boxes, above them, is sky: no saturated primary there.
    const std::uint8_t* gap = PixelAt(frame, cam, {-1.5f, 3.0f, 0});
    EXPECT_LT(std::abs(int(gap[0]) - int(gap[1])), 120);
    EXPECT_EQ(view->lastStats().drawCalls, 2);  // sky + the three boxes in one
    EXPECT_EQ(view->lastStats().meshesDrawn, 3);
    // The sky is a single triangle and a box has 6 faces of 2 triangles: 1 + 3 * 12 = 37.
    // Instancing lowers the draw calls but not this count.
    EXPECT_EQ(view->lastStats().triangles, 1u + 3u * 12u);
}

TEST_F(SceneRenderTest, ManyCopiesOfAMeshEachDrawInTheirOwnPlaceAndColour) {
    // More boxes than one draw holds, between cylinders, in a grid of unlit
    // colours: every copy must find its own record, in the second draw too.
    Camera& cam = *AddCamera({0, 40, 0}, {90, 0, 0}).GetComponent<Camera>();
    AddSky(12.0f);
    struct Placed {
        Vec3 at;
        Color color;
    };
    std::vector<Placed> boxes;
    for (int x = 0; x < 12; ++x) {
        for (int z = 0; z < 12; ++z) {
            // Centres the grid under the camera: column 0 is at -6 * 2.5 + 1.25 = -13.75 and
            // column 11 at +13.75. Things 1.6 wide stand 2.5 apart, so none covers its neighbour.
            const Vec3 at{float(x - 6) * 2.5f + 1.25f, 0, float(z - 6) * 2.5f + 1.25f};
            // Cylinders go where x + z is 0, 7, 14 or 21, which is 1 + 8 + 9 + 2 = 20 places,
            // leaving 124 boxes. Mixed into the grid like this, they show that batches are
            // gathered by mesh and not by the order of creation.
            const bool box = (x + z) % 7 != 0;
            const Color color{float(x) / 11.0f, 0.2f, float(z) / 11.0f, 1};
            auto& r = *AddBox("Thing", at, color, Vec3(1.6f), box ? "box" : "cylinder").GetComponent<MeshRenderer>();
            r.ownMaterial().shader = "Unlit";
            if (box) boxes.push_back({at, color});
        }
    }
    // Without this the boxes would fit in one draw and the second draw would go untested. The
    // count of draws at the end also needs them to fit in two.
    ASSERT_GT(int(boxes.size()), DrawBatcher::kMaxInstances);
    // What the tone curve makes of an unlit colour channel.
    auto shown = [](float c) {
        const float knee = 0.72f;
        float v = std::pow(c, 2.2f) * kExposure;
        if (v > knee) v = knee + (1.0f - knee) * (1.0f - std::exp(-(v - knee) / (1.0f - knee)));
        return 255.0f * std::pow(std::clamp(v, 0.0f, 1.0f), 1.0f / 2.2f);
    };
    const CapturedFrame frame = view->Capture(engine());
    // Every fifth box, 25 of the 124, reaches into both draws. Red follows the column and blue the
    // row, so a copy that took another's record would show the wrong pair; green is the same for
    // all and isn't checked.
    for (std::size_t i = 0; i < boxes.size(); i += 5) {
        SCOPED_TRACE(i);
        // The camera looks straight down, so the point is raised by half the height of 1.6 to lie
        // on the face it sees.
        const std::uint8_t* p = PixelAt(frame, cam, boxes[i].at + Vec3(0, 0.8f, 0));
        EXPECT_NEAR(p[0], shown(boxes[i].color.r), 4);
        EXPECT_NEAR(p[2], shown(boxes[i].color.b), 4);
    }
    const FrameStats& stats = view->lastStats();
    EXPECT_EQ(stats.meshesDrawn, 144);
    EXPECT_EQ(stats.drawCalls, 1 + 2 + 1) << "sky, the boxes in two draws, the cylinders in one";
    EXPECT_EQ(stats.instancedBatches, 3);
}

// Run-time meshes (the city's) are drawn from the GPU once uploaded: the store
// lets go of their vertices but keeps their bounds, and a replaced mesh is
// uploaded again. Something that reads them back after drawing keeps them.
TEST_F(SceneRenderTest, ARunTimeMeshLetsGoOfItsVerticesOnceUploadedAndStillDraws) {
    const Camera& cam = camera();
    AddSky(12.0f);
    MeshStore& store = MeshStore::Of(engine());
    const MeshData box = *MeshLibrary::Build("box");
    struct Case {
        const char* mesh;
        Vec3 at;
        bool keep;
    };
    // The order matters: KeepUploaded applies to the store and not to one mesh, so the mesh that
    // lets go has to be drawn before it is called.
    for (const Case& c : {Case{"made/let-go", {-2, 0.5f, 0}, false}, Case{"made/kept", {2, 0.5f, 0}, true}}) {
        SCOPED_TRACE(c.mesh);
        if (c.keep) store.KeepUploaded();
        store.Add(c.mesh, box);
        // Taken while the vertices are still there, to compare with after they are gone. Culling
        // goes on needing the bounds, so they must survive the upload unchanged.
        const float radius = store.Find(c.mesh)->boundsRadius;
        AddBox(c.mesh, c.at, {1, 0, 0, 1}, Vec3(1.0f), c.mesh);
        // Frame 0 uploads the mesh, frame 1 draws it with no vertices left on the CPU, and frame 2
        // draws a replacement under the same name, which must not show or reuse what was let go.
        for (int frame = 0; frame < 3; ++frame) {
            SCOPED_TRACE(frame);
            if (frame == 2) store.Add(c.mesh, box);  // replaced: uploaded again
            const CapturedFrame shot = view->Capture(engine());
            const std::uint8_t* p = PixelAt(shot, cam, c.at);
            EXPECT_GT(p[0], p[1] + 40);
            EXPECT_GT(p[0], p[2] + 40);
            const MeshStore::Entry* entry = store.Find(c.mesh);
            // The flag goes with the letting go: a mesh that keeps its vertices is drawn just the
            // same but isn't marked.
            EXPECT_EQ(entry->uploaded, !c.keep);
            EXPECT_EQ(entry->mesh.vertices.size(), c.keep ? box.vertices.size() : 0u);
            EXPECT_EQ(entry->mesh.indices.size(), c.keep ? box.indices.size() : 0u);
            EXPECT_EQ(entry->boundsRadius, radius);
        }
    }
    // Checked after KeepUploaded was called for the other mesh: the call doesn't bring back
    // vertices that have already gone.
    EXPECT_TRUE(store.Find("made/let-go")->mesh.vertices.empty()) << "let go for good once drawn";
}

TEST_F(SceneRenderTest, OnlyEnabledRenderersOnActiveObjectsDraw) {
    Camera& cam = camera();
    AddSky(12.0f);
    AddBox("Hidden", {-3, 0.5f, 0}, {1, 0, 0, 1}).SetActive(false);
    AddBox("Off", {3, 0.5f, 0}, {1, 0, 0, 1}).GetComponent<MeshRenderer>()->setEnabled(false);
    const CapturedFrame frame = view->Capture(engine());
    for (Vec3 at : {Vec3(-3, 0.5f, 0), Vec3(3, 0.5f, 0)}) {
        const std::uint8_t* p = PixelAt(frame, cam, at);
        EXPECT_FALSE(p[0] > p[1] + 40 && p[0] > p[2] + 40);
    }
    // The sky is the one draw left, so the two boxes are not even submitted; the pixels alone
    // couldn't tell that from boxes drawn but hidden.
    EXPECT_EQ(view->lastStats().drawCalls, 1);
}

TEST_F(SceneRenderTest, NightIsDarkerThanDay) {
    camera();
    Sky& sky = AddSky(12.0f);
    for (int i = 0; i < 5; ++i) AddBox("Box", {-4.0f + 2.0f * float(i), 0.5f, 0}, {0.8f, 0.8f, 0.8f, 1});
    AddBox("Ground", {0, -0.05f, 0}, {0.5f, 0.6f, 0.5f, 1}, {40, 0.1f, 40});
    const double day = MeanBrightness(view->Capture(engine()));
    // The same scene and camera with just the hour changed, so the boxes and the ground can't
    // account for the difference.
    sky.timeOfDay = 0.0f;
    const double night = MeanBrightness(view->Capture(engine()));
    EXPECT_LT(night, day * 0.5) << "day " << day << " night " << night;
}

TEST_F(SceneRenderTest, HeadlightSpotLightsTheGroundAtNight) {
    Camera& cam = camera();
    AddSky(0.0f);
    AddBox("Ground", {0, -0.05f, 0}, {0.8f, 0.8f, 0.8f, 1}, {40, 0.1f, 40});
    const Vec3 lit{0, 0, 4};
    // Read as a number within the expression, since the captured frame is gone at its end. This is
    // the level that the lamp must rise above and fall back to.
    const double dark = PixelAt(view->Capture(engine()), cam, lit)[0];
    GameObject& lamp = world().Create("Headlight");
    lamp.transform().setPosition({0, 2, 2});
    // The spot is 2 above and 2 before the lit point, about 2.8 away, far inside its range of 15,
    // and the point lies in the middle of the cone.
    lamp.transform().LookAt(lit);
    auto& light = lamp.AddComponent<Light>();
    light.type = LightType::Spot;
    light.range = 15.0f;
    light.spotAngle = 60.0f;
    light.intensity = 2.0f;
    EXPECT_GT(PixelAt(view->Capture(engine()), cam, lit)[0], dark + 60);
    light.setEnabled(false);
    EXPECT_NEAR(PixelAt(view->Capture(engine()), cam, lit)[0], dark, 2);
}

TEST_F(SceneRenderTest, FogPullsDistantObjectsToTheFogColour) {
    Camera& cam = camera();
    AddSky(12.0f);
    const Vec3 far{0, 0.5f, 60};
    AddBox("Far", far, {1, 0, 0, 1}, Vec3(6.0f));
    // Green is measured because the box has none of its own: any rise once the fog is on has to
    // come from the fog colour.
    const int clear = PixelAt(view->Capture(engine()), cam, far)[1];
    RenderSettings& fog = RenderSettings::Of(engine());
    fog.fog = true;
    fog.fogMode = FogMode::Exponential;
    // The box is almost 70 units from the camera. Exponential fog lets through exp(-0.08 * 67) at
    // its near face, under half a percent, so nearly all of the box's own colour is gone.
    fog.fogDensity = 0.08f;
    const CapturedFrame foggedFrame = view->Capture(engine());  // held: the pixel points into it
    const std::uint8_t* fogged = PixelAt(foggedFrame, cam, far);
    EXPECT_GT(int(fogged[1]), clear + 60);  // the red box went grey-blue
}

TEST_F(ShadowRenderTest, ShadowsFollowTheQualityLevelFromTheNextFrame) {
    QualitySettings& quality = QualitySettings::Of(engine());
    struct Step {
        int level;
        bool shadow;
    };
    // Switched back and forth on one window: each change shows on the very next frame.
    for (const Step& step : {Step{2, true}, Step{0, false}, Step{1, true}, Step{0, false}, Step{2, true}}) {
        SCOPED_TRACE(quality.levels()[std::size_t(step.level)].name);
        quality.SetQualityLevel(step.level);
        const int darkening = Darkening();
        if (step.shadow) {
            EXPECT_GT(darkening, 25);
            EXPECT_GT(view->lastStats().shadowDrawCalls, 0);
        } else {
            EXPECT_LT(std::abs(darkening), 4);
            EXPECT_EQ(view->lastStats().shadowDrawCalls, 0);
        }
    }
}

TEST_F(ShadowRenderTest, RenderersThatOptOutCastOrReceiveNoShadow) {
    // Shows first that there is a shadow to lose. Without this, the two checks for no darkening
    // would also pass in a scene that never had one.
    ASSERT_GT(Darkening(), 25);
    box->castShadows = false;
    EXPECT_LT(std::abs(Darkening()), 4);
    // Casting is restored before the floor opts out, so the last check depends on the receiving
    // flag alone.
    box->castShadows = true;
    floor->receiveShadows = false;
    EXPECT_LT(std::abs(Darkening()), 4);
}

TEST_F(ShadowRenderTest, AStillSceneKeepsItsShadowMapAndAMovedCasterTakesItsShadowAlong) {
    QualitySettings::Of(engine()).SetQualityLevel(2);
    // The first capture sees the scene as new and the next kSettleFrames settle it. The capture
    // after the loop is the one measured.
    for (std::uint64_t i = 0; i <= RenderWorld::kSettleFrames; ++i) view->Capture(engine());
    const CapturedFrame still = view->Capture(engine());
    EXPECT_EQ(view->lastStats().shadowDrawCalls, 0) << "the kept map serves a still scene";
    EXPECT_GT(Brightness(PixelAt(still, *cam, sunny)) - Brightness(PixelAt(still, *cam, shaded)), 25);

    const Vec3 step{-3, 0, 0};
    box->transform().setPosition(box->transform().position() + step);
    for (int frame = 0; frame < 2; ++frame) {
        SCOPED_TRACE(frame);
        const CapturedFrame moved = view->Capture(engine());
        // The first frame draws the floor again without the box, then the box
        // over a copy; the next draws only the box.
        EXPECT_EQ(view->lastStats().shadowDrawCalls, frame == 0 ? 2 : 1);
        const int sun = Brightness(PixelAt(moved, *cam, sunny));
        EXPECT_LT(std::abs(sun - Brightness(PixelAt(moved, *cam, shaded))), 4) << "the old shadow went";
        // Sunlight is parallel and the floor is flat, so the shadow moves by the same step as the
        // box. The sunny point lies on the other side, 4 units to the right, and stays lit.
        EXPECT_GT(sun - Brightness(PixelAt(moved, *cam, shaded + step)), 25) << "the shadow came along";
    }
    // Settled again where it stands now: the same picture from the kept map.
    const CapturedFrame moving = view->Capture(engine());
    for (std::uint64_t i = 0; i <= RenderWorld::kSettleFrames; ++i) view->Capture(engine());
    EXPECT_EQ(DifferingPixels(moving, view->Capture(engine())), 0);
    // Describes the capture made inside the comparison above: the picture matched although no
    // shadow was drawn for it.
    EXPECT_EQ(view->lastStats().shadowDrawCalls, 0);
}

TEST_F(ShadowRenderTest, NoShadowAtNight) {
    sky->timeOfDay = 0.0f;
    EXPECT_LT(std::abs(Darkening()), 4);
    EXPECT_EQ(view->lastStats().shadowDrawCalls, 0);
}

TEST_F(SceneRenderTest, RainDrawsOnlyWhileItsObjectIsActiveAndEnabled) {
    camera();
    AddSky(12.0f);
    AddBox("Ground", {0, -0.05f, 0}, {0.4f, 0.4f, 0.4f, 1}, {40, 0.1f, 40});
    const CapturedFrame dry = view->Capture(engine());
    // The baseline for the count: rain must add exactly one call to it and give that call back
    // when it is off.
    const int dryCalls = view->lastStats().drawCalls;
    GameObject& object = world().Create("Rain");
    auto& rain = object.AddComponent<RainEffect>();
    const CapturedFrame wet = view->Capture(engine());
    EXPECT_GT(DifferingPixels(dry, wet), 500);
    EXPECT_EQ(view->lastStats().drawCalls, dryCalls + 1) << "all the rain in one draw call";
    // Wet ground darkens a little too; the streaks are what must go.
    rain.intensity = 0.0f;
    // Ground wetness follows the intensity too, so at zero the whole picture has to return to the
    // dry one, not just lose its streaks.
    EXPECT_EQ(DifferingPixels(dry, view->Capture(engine())), 0);
    rain.intensity = 1.0f;
    object.SetActive(false);
    EXPECT_EQ(DifferingPixels(dry, view->Capture(engine())), 0);
    // The object is active again before the component goes off, so each switch is shown to be
    // enough by itself.
    object.SetActive(true);
    rain.setEnabled(false);
    EXPECT_EQ(DifferingPixels(dry, view->Capture(engine())), 0);
    EXPECT_EQ(view->lastStats().drawCalls, dryCalls);
}

TEST_F(SceneRenderTest, RainFallsWithGameTimeAlone) {
    camera();
    AddSky(12.0f);
    world().Create("Rain").AddComponent<RainEffect>();
    const CapturedFrame a = view->Capture(engine());
    // Capturing doesn't advance the clock. Drops moved by real time or by a count of frames would
    // differ here.
    EXPECT_EQ(DifferingPixels(a, view->Capture(engine())), 0) << "no game time passed, nothing moved";
    engine().Tick(0.1f);
    EXPECT_GT(DifferingPixels(a, view->Capture(engine())), 200);
}

TEST_F(SceneRenderTest, InDenseFogAFarObjectAndTheSkyTakeTheFogColour) {
    Camera& cam = camera();
    AddSky(12.0f);
    const Vec3 far{0, 3.0f, 150};
    AddBox("Far", far, {1, 0, 0, 1}, Vec3(30.0f));
    RenderSettings& fog = RenderSettings::Of(engine());
    fog.fog = true;
    fog.fogMode = FogMode::ExponentialSquared;
    // Squared fog falls much faster: the near face is 145 units away, and exp(-(0.03 * 145)^2) is
    // about 6e-9, so what is left of the box can't be seen.
    fog.fogDensity = 0.03f;
    const CapturedFrame frame = view->Capture(engine());
    const std::uint8_t* box = PixelAt(frame, cam, far);
    // Row 2 counts from the top of the image, so this is open sky above the box. Fog that stopped
    // at geometry would leave it blue and the box would stand out as a silhouette.
    const std::uint8_t* skyHigh = frame.pixel(frame.width / 2, 2);
    for (int c = 0; c < 3; ++c) {
        EXPECT_NEAR(box[c], skyHigh[c], 4) << "channel " << c;
    }
    EXPECT_LT(std::abs(int(box[0]) - int(box[1])), 40) << "no red left in the box";
}

TEST_F(SceneRenderTest, LightningBrightensTheNightForAMoment) {
    camera();
    AddSky(0.0f);
    AddBox("Ground", {0, -0.05f, 0}, {0.6f, 0.6f, 0.6f, 1}, {40, 0.1f, 40});
    auto& bolt = world().Create("Storm").AddComponent<LightningEffect>();
    const double dark = MeanBrightness(view->Capture(engine()));
    bolt.Flash();
    EXPECT_GT(MeanBrightness(view->Capture(engine())), dark + 30);
    // Thirty ticks of 1/30 s make one second of game time, enough to outlast the flash. The mean
    // must then return to its old level, so nothing of the flash lingers.
    for (int i = 0; i < 30; ++i) engine().Tick(1.0f / 30.0f);
    EXPECT_NEAR(MeanBrightness(view->Capture(engine())), dark, 1.0);
}

TEST_F(SceneRenderTest, EmissiveLampsGlowAtNight) {
    Camera& cam = camera();
    AddSky(0.0f);
    const Vec3 at{0, 1, 0};
    auto& lamp = *AddBox("Lamp", at, {0.3f, 0.2f, 0.0f, 1}).GetComponent<MeshRenderer>();
    // The expected pixel follows this colour: red strongest, green next and blue nearly absent. At
    // hour 0 the lamp's dim base colour could not reach such values by reflected light.
    lamp.ownMaterial().emissionColor = {1.0f, 0.6f, 0.0f, 1};
    const CapturedFrame frame = view->Capture(engine());  // held: the pixel points into it
    const std::uint8_t* p = PixelAt(frame, cam, at);
    EXPECT_GT(p[0], 230);
    EXPECT_GT(p[1], 130);
    EXPECT_LT(p[2], 60);
}

TEST_F(SceneRenderTest, TurningTheBackdropTurnsItsClouds) {
    AddCamera({0, 2, 0}, {-35, 0, 0});  // looking up into the sky
    AddSky(12.0f);
    Material& backdrop = RenderSettings::Of(engine()).skyboxMaterial(engine());
    const CapturedFrame before = view->Capture(engine());
    // Shows that the clouds stand still between captures, so the difference after the turn comes
    // from the rotation alone.
    EXPECT_EQ(DifferingPixels(before, view->Capture(engine())), 0);
    backdrop.SetFloat("_Rotation", 25.0f);
    EXPECT_GT(DifferingPixels(before, view->Capture(engine())), 1000);
    // 385 degrees has to look like 25. The order is reversed here: the full turn is captured first
    // and the plain angle afterwards. A few pixels may differ, since the two angles don't round
    // alike in float.
    backdrop.SetFloat("_Rotation", 25.0f + 360.0f);
    const CapturedFrame turned = view->Capture(engine());
    backdrop.SetFloat("_Rotation", 25.0f);
    EXPECT_LT(DifferingPixels(turned, view->Capture(engine())), 50) << "a full turn comes back round";
}

}  // namespace
}  // namespace busline::test
