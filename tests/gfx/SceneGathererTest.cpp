/*
 * Checks what SceneGatherer collects from an engine's world into a FrameScene: the camera, draw
 * lists, lights, sun, fog, shadow casters, rain and lightning, all read as plain values without
 * drawing a frame. A test builds objects through the fixture, calls Gather, changes something and
 * gathers again. The FrameScene is new on each call, but the record of which renderers have stood
 * still outlasts it in the engine, so the number of Gather calls is part of several tests. Two
 * tests call ShadowFrustum::Fit directly, and the lightning test steps the engine's clock, since
 * flashes come with game time.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "GfxFixture.h"
#include "core/GameObject.h"
#include "gfx/SceneGatherer.h"
#include "gfx/SceneUniforms.h"
#include "gfx/ShadowFrustum.h"
#include "render/Camera.h"
#include "render/Light.h"
#include "render/LightningEffect.h"
#include "render/MeshRenderer.h"
#include "render/QualitySettings.h"
#include "render/RainEffect.h"
#include "render/RenderSettings.h"
#include "render/RenderWorld.h"
#include "sky/Sky.h"

namespace busline::test {
namespace {

class SceneGathererTest : public EngineFixture {
protected:
    // Starts from an empty FrameScene, so nothing in the result can be left over from an earlier
    // call. Each call also counts as one frame toward settling: tests that loop over it do so to
    // let renderers come to rest.
    FrameScene Gather() {
        FrameScene s;
        SceneGatherer::Gather(engine(), {320, 240}, s);
        return s;
    }
    Sky& AddSky(float hour) {
        auto& sky = world().Create("Sky").AddComponent<Sky>();
        sky.timeOfDay = hour;
        sky.updateSky = false;
        return sky;
    }
    // Matches by the address of the renderer's own mesh field, not by the mesh name. Two boxes
    // share a name yet stay apart here, and the renderer must still exist when the list is
    // searched.
    static bool Contains(const std::vector<ShadowCaster>& casters, const MeshRenderer& r) {
        return std::any_of(casters.begin(), casters.end(), [&](const ShadowCaster& c) { return c.mesh == &r.mesh; });
    }
    // A caster sits in one list while it moves and in the other once it has settled. Tests that
    // don't care which use this, so they hold however many frames have passed.
    static bool Casts(const FrameScene& s, const MeshRenderer& r) { return Contains(s.casters, r) || Contains(s.settledCasters, r); }
    Light& AddLight(LightType type, Vec3 position, float intensity = 1.0f) {
        GameObject& o = world().Create("Light");
        o.transform().setPosition(position);
        auto& l = o.AddComponent<Light>();
        l.type = type;
        l.intensity = intensity;
        return l;
    }
};

// Each step takes away the reason for the previous choice: the tagged camera wins though it was
// added later, switching its component off brings back the untagged one, and deactivating that
// one's object leaves no camera at all. Both ways of switching off are covered.
TEST_F(SceneGathererTest, PrefersTheMainCameraElseTheFirstEnabledOne) {
    GameObject& plain = AddCamera({0, 0, 0}, {0, 0, 0}, "Untagged");
    EXPECT_EQ(SceneGatherer::ChooseCamera(engine()), plain.GetComponent<Camera>());
    GameObject& main = AddCamera({5, 0, 0}, {0, 0, 0}, "MainCamera");
    EXPECT_EQ(SceneGatherer::ChooseCamera(engine()), main.GetComponent<Camera>());
    main.GetComponent<Camera>()->setEnabled(false);
    EXPECT_EQ(SceneGatherer::ChooseCamera(engine()), plain.GetComponent<Camera>());
    plain.SetActive(false);
    EXPECT_EQ(SceneGatherer::ChooseCamera(engine()), nullptr);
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
    // Ahead and Sign remain. Behind and FarLeft are out of view, Off is disabled, and Glass goes
    // to the transparent list because its alpha is 0.5. The two checks below also fix the order:
    // lit items come before unlit ones.
    ASSERT_EQ(s.opaque.size(), 2u);
    EXPECT_FALSE(s.opaque[0].unlit);
    EXPECT_TRUE(s.opaque[1].unlit);
    ASSERT_EQ(s.transparent.size(), 1u);
    // A big object whose centre is off screen still draws.
    AddBox("Wide", {0, 0, -12}, {1, 1, 1, 1}, {30, 1, 30});
    // The camera is at z = -10 looking along +Z, and Wide is centred behind it at z = -12. Being
    // 30 deep, it spans z = -27 to 3, so part of it is in view and the count goes from two to
    // three.
    EXPECT_EQ(Gather().opaque.size(), 3u);
}

// Renderers are kept as they come and go; their poses follow the hierarchy.
TEST_F(SceneGathererTest, KeptRenderersFollowMovesActivityAndDestroys) {
    AddCamera({0, 0, -10}, {0, 0, 0});
    GameObject& parent = world().Create("Parent");
    GameObject& box = AddBox("Box", {0, 0, 0}, {1, 0, 0, 1});
    box.transform().SetParent(&parent.transform());
    // This first gather matters: the box is already a kept renderer when its parent moves, so the
    // later checks test that a kept pose is refreshed, not that a new one is read correctly.
    ASSERT_EQ(Gather().opaque.size(), 1u);

    parent.transform().setPosition({0, 0, -30});  // behind the camera: the child went too
    EXPECT_TRUE(Gather().opaque.empty());
    parent.transform().setPosition({0, 0, 0});
    box.transform().setLocalPosition({0, 0, 2});
    FrameScene s = Gather();
    ASSERT_EQ(s.opaque.size(), 1u);
    // Column 3 of the model matrix holds the translation. The parent is back at the origin, so the
    // child's local z of 2 is also its world z.
    EXPECT_FLOAT_EQ(s.opaque[0].model[3].z, 2.0f);

    parent.SetActive(false);
    EXPECT_TRUE(Gather().opaque.empty());
    parent.SetActive(true);
    AddBox("Second", {1, 0, 0}, {0, 1, 0, 1});
    EXPECT_EQ(Gather().opaque.size(), 2u);
    world().Destroy(box);
    // Destroy is given a tick before the next gather. A test that needs the object gone at once
    // uses DestroyImmediate instead.
    engine().Tick(1.0f / 60.0f);
    s = Gather();
    ASSERT_EQ(s.opaque.size(), 1u);
    // The destroyed box stood at x = 0 and Second stands at x = 1, so this shows which of the two
    // survived, which the count alone would not.
    EXPECT_FLOAT_EQ(s.opaque[0].model[3].x, 1.0f);
}

TEST_F(SceneGathererTest, SunComesFromTheSkyWhenThereIsOne) {
    AddCamera({0, 0, 0}, {0, 0, 0});
    Light& sun = AddLight(LightType::Directional, {0, 0, 0}, 0.5f);
    // towardSun points back along the light's direction: a light shining down gives a vector with
    // y = +1.
    sun.transform().setEulerAngles({90, 0, 0});  // shining straight down
    FrameScene s = Gather();
    EXPECT_NEAR(s.towardSun.y, 1.0f, 1e-4f);
    // Colours arrive in linear light; the intensity scales them after.
    EXPECT_NEAR(s.sunColor.r, std::pow(sun.color.r, 2.2f) * 0.5f, 1e-4f);
    const Color& ambient = RenderSettings::Of(engine()).ambientLight;
    EXPECT_EQ(s.ambient, LinearColor({ambient.r, ambient.g, ambient.b}));

    // The directional light is left in place and enabled, so from here on the test shows that the
    // sky's values win over it and are not added to it.
    auto& sky = world().Create("Sky").AddComponent<Sky>();
    sky.timeOfDay = 9.0f;
    s = Gather();
    const SkyLighting l = sky.lighting();
    EXPECT_NEAR(glm::dot(s.towardSun, glm::normalize(l.towardSun)), 1.0f, 1e-4f);
    EXPECT_NEAR(s.ambient.g, std::pow(l.ambientColor.g, 2.2f), 1e-5f);
    sky.timeOfDay = 0.0f;
    // At hour 0 the sun colour is exactly zero even though the directional light still exists, so
    // the gatherer doesn't fall back to that light when the sky's sun is down.
    EXPECT_EQ(Gather().sunColor, Vec3(0.0f));
}

TEST_F(SceneGathererTest, KeepsTheNearestEnabledPointAndSpotLights) {
    AddCamera({0, 0, 0}, {0, 0, 0});
    // Light i stands at z = 12 - i, with spots at even i and points at odd i. The nearest eight
    // are i = 4 to 11, at z = 8 down to 1, which gives the z limit below and four spots (i = 4, 6,
    // 8, 10). They are added farthest first, so keeping the first ones found would fail.
    for (int i = 0; i < 12; ++i) AddLight(i % 2 ? LightType::Point : LightType::Spot, {0, 0, float(12 - i)});
    // At z = 0.5 this would be the nearest of all, so it would take a place if disabled lights
    // were counted.
    AddLight(LightType::Point, {0, 0, 0.5f}).setEnabled(false);
    const FrameScene s = Gather();
    ASSERT_EQ(s.lights.size(), SceneGatherer::kMaxLights);
    for (const SceneLight& l : s.lights) EXPECT_LE(l.position.z, 8.0f);
    int spots = 0;
    // A real cosine is at least -1, so a value under -1.5 can't be a cone angle. That is how a
    // point light is told from a spot in the gathered list.
    for (const SceneLight& l : s.lights) spots += l.cosHalfAngle > -1.5f ? 1 : 0;
    EXPECT_EQ(spots, 4);
}

TEST_F(SceneGathererTest, FogFollowsRenderSettings) {
    AddCamera({0, 0, 0}, {0, 0, 0});
    // With fog off the index is 0 whatever the mode field holds, so a fogMode above zero also says
    // that fog is on.
    EXPECT_EQ(Gather().fogMode, 0);
    RenderSettings& rs = RenderSettings::Of(engine());
    rs.fog = true;
    for (auto [mode, index] : {std::pair{FogMode::Linear, 1}, std::pair{FogMode::Exponential, 2}, std::pair{FogMode::ExponentialSquared, 3}}) {
        rs.fogMode = mode;
        EXPECT_EQ(Gather().fogMode, index);
    }
}

TEST_F(SceneGathererTest, QualityLevelsSetPixelLightsShadowsAndRain) {
    AddCamera({0, 2, 0}, {0, 0, 0});
    AddSky(12.0f);
    AddBox("Box", {0, 0.5f, 6}, {1, 1, 1, 1});
    // Twelve lights in view, x cycling through -1.5 to 1.5 and z running from 5 to 16. That is
    // more than the highest limit of eight, so the level decides the count and not the supply.
    for (int i = 0; i < 12; ++i) AddLight(LightType::Point, {float(i % 4) - 1.5f, 1, 5.0f + float(i)});
    world().Create("Rain").AddComponent<RainEffect>().intensity = 1.0f;
    struct Case {
        int level;
        std::size_t lights;
        bool shadows, soft;
        int resolution;
        float rainShare;
    };
    for (const Case& c : {Case{0, 2, false, false, 0, 0.4f}, Case{1, 4, true, false, 1024, 0.7f}, Case{2, 8, true, true, 2048, 1.0f}}) {
        SCOPED_TRACE(c.level);
        QualitySettings::Of(engine()).SetQualityLevel(c.level);
        const FrameScene s = Gather();
        EXPECT_EQ(s.lights.size(), c.lights);
        EXPECT_EQ(s.shadow.enabled, c.shadows);
        EXPECT_EQ(s.shadow.resolution, c.resolution);
        // Softness is compared just where shadows are on; without a shadow pass the value carries
        // no expectation.
        if (c.shadows) {
            EXPECT_EQ(s.shadow.soft, c.soft);
        }
        // Looks at the moving list alone, which works because the box is still too new to have
        // settled by the third gather. If settling took fewer frames, this check would have to
        // look at both lists.
        EXPECT_EQ(s.casters.empty(), !c.shadows);
        // Full rain intensity is scaled by the level's share, so level 0 gives 0.4 of kMaxDrops.
        // The tolerance of one drop allows for rounding to a whole number.
        EXPECT_NEAR(float(s.rain.drops), c.rainShare * float(RainView::kMaxDrops), 1.0f);
    }
}

// Distance to the camera less range gives the expected order. The beam is 12.0 away with range 30,
// so the camera is well inside its reach; the lamp is 5.1 - 4 = 1.1 away; the small light is 6.4 -
// 1 = 5.4. The light behind would score 30 - 29.5 = 0.5 and push out the lamp if being out of view
// didn't rule it out.
TEST_F(SceneGathererTest, LightsOutOfViewGiveWayToLightsReachingIt) {
    AddCamera({0, 2, 0}, {0, 0, 0});
    QualitySettings::Of(engine()).SetQualityLevel(0);  // two pixel lights
    // Behind the camera: its reach would come nearest of all, but lights nothing in view.
    AddLight(LightType::Point, {0, 2, -30}).range = 29.5f;
    Light& lamp = AddLight(LightType::Point, {3, 1, 4});
    lamp.range = 4.0f;
    Light& beam = AddLight(LightType::Spot, {0, 1, 12});
    beam.range = 30.0f;
    AddLight(LightType::Point, {-2, 1, 6}).range = 1.0f;  // near, but reaches little
    const FrameScene s = Gather();
    ASSERT_EQ(s.lights.size(), 2u);
    EXPECT_EQ(s.lights[0].position, beam.transform().position());
    EXPECT_EQ(s.lights[1].position, lamp.transform().position());
}

TEST_F(SceneGathererTest, ShadowFrustumHoldsTheNearViewWhereverTheCameraTurns) {
    const Vec3 towardSun = glm::normalize(Vec3(0.3f, 0.8f, -0.4f));
    constexpr float kDistance = 50.0f, kFov = 60.0f, kAspect = 16.0f / 9.0f;
    // Negative means not yet set: the first yaw supplies the size that the later ones must match.
    // A size that varied with the turn would change how much ground a texel covers, and shadow
    // edges would crawl.
    float radius = -1.0f;
    for (float yaw : {0.0f, 37.0f, 90.0f, 200.0f}) {
        SCOPED_TRACE(yaw);
        const Quat turn = QuatFromEulerDegrees({10, yaw, 0});
        const ShadowFrustum::Lens lens{{5, 2, -3}, turn * kForward, kFov, kAspect};
        const ShadowFrustum f = ShadowFrustum::Fit(lens, towardSun, kDistance, 1024);
        if (radius < 0.0f) radius = f.radius;
        EXPECT_FLOAT_EQ(f.radius, radius) << "the box keeps its size as the camera turns";
        // The field of view is vertical, so the horizontal half-extent is the vertical one times
        // the aspect: tan 30° = 0.577 and 0.577 * 1.778 = 1.026.
        const float tanV = std::tan(glm::radians(kFov / 2)), tanH = tanV * kAspect;
        for (Vec2 corner : {Vec2(-1, -1), Vec2(1, -1), Vec2(1, 1), Vec2(-1, 1), Vec2(0, 0)}) {
            const Vec3 ray = glm::normalize(turn * Vec3(corner.x * tanH, corner.y * tanV, 1.0f));
            // Tests the eye, the halfway point and the end of each ray. The rays are normalised,
            // so kDistance is measured along the ray and not along the view axis, also at the
            // corners.
            for (const Vec3& p : {lens.position, lens.position + ray * kDistance, lens.position + ray * kDistance * 0.5f}) {
                // The sun's projection is parallel, so w stays 1 and the coordinates can be
                // compared with the -1 to 1 box without dividing by it.
                const Vec4 clip = f.viewProjection * Vec4(p, 1.0f);
                EXPECT_LE(std::abs(clip.x), 1.0f);
                EXPECT_LE(std::abs(clip.y), 1.0f);
                EXPECT_LE(std::abs(clip.z), 1.0f);
            }
        }
    }
}

// If the shadow box moved by part of a texel, a still edge would be sampled differently each frame
// and shimmer. The test follows one fixed world point: as the camera advances, its position on the
// map may change by whole texels but not by a fraction.
TEST_F(SceneGathererTest, ShadowFrustumMovesInWholeTexels) {
    const Vec3 towardSun = glm::normalize(Vec3(0.3f, 0.8f, -0.4f));
    constexpr int kResolution = 2048;
    const Vec3 fixedPoint{12.0f, 0.0f, 30.0f};
    // Maps clip space from -1..1 to 0..kResolution, so a point in the middle of the box (clip 0)
    // is at texel 1024.
    auto texel = [&](const ShadowFrustum& f) {
        const Vec4 clip = f.viewProjection * Vec4(fixedPoint, 1.0f);
        return (Vec2(clip) * 0.5f + 0.5f) * float(kResolution);
    };
    const ShadowFrustum first = ShadowFrustum::Fit({{0, 2, 0}, kForward, 60.0f, 1.5f}, towardSun, 80.0f, kResolution);
    const Vec2 start = texel(first);
    // Driving forward in steps that are no multiple of a texel.
    for (int step = 1; step <= 25; ++step) {
        const ShadowFrustum f = ShadowFrustum::Fit({{0.05f * step, 2, 0.37f * step}, kForward, 60.0f, 1.5f}, towardSun, 80.0f, kResolution);
        const Vec2 moved = texel(f) - start;
        // The difference from its own nearest integer is what is left of a texel. The small
        // tolerance is for float error, which grows as the 0 to 1 value is multiplied by 2048.
        EXPECT_NEAR(moved.x, std::round(moved.x), 2e-3f) << step;
        EXPECT_NEAR(moved.y, std::round(moved.y), 2e-3f) << step;
    }
}

TEST_F(SceneGathererTest, ShadowCastersComeFromTheSunsViewNotTheCamerasAndHonourTheirFlags) {
    // Noon: the sun stands to the south (-Z), so shadows fall north into a camera looking north.
    AddCamera({0, 2, 0}, {0, 0, 0});
    Sky& sky = AddSky(12.0f);
    auto& behind = *AddBox("TowerBehind", {0, 10, -8}, {1, 1, 1, 1}, {3, 20, 3}).GetComponent<MeshRenderer>();
    auto& shy = *AddBox("NoShadow", {2, 0.5f, 8}, {1, 1, 1, 1}).GetComponent<MeshRenderer>();
    shy.castShadows = false;
    auto& glass = *AddBox("Glass", {-2, 0.5f, 8}, {1, 1, 1, 0.4f}).GetComponent<MeshRenderer>();
    // Its top face is at y = 0 (-0.05 plus half of 0.1). Refusing shadows must not stop it from
    // casting, so it is still counted among the casters below.
    auto& ground = *AddBox("Ground", {0, -0.05f, 0}, {1, 1, 1, 1}, {40, 0.1f, 40}).GetComponent<MeshRenderer>();
    ground.receiveShadows = false;
    AddBox("FarAway", {0, 0.5f, -600}, {1, 1, 1, 1});

    FrameScene s = Gather();
    ASSERT_TRUE(s.shadow.enabled);
    EXPECT_TRUE(Casts(s, behind)) << "out of view, but its shadow falls into it";
    EXPECT_FALSE(Casts(s, shy));
    EXPECT_FALSE(Casts(s, glass));
    // The sum covers both lists, and it also rules out FarAway, which has no check of its own: at
    // z = -600 its shadow can't reach the near view.
    EXPECT_EQ(s.casters.size() + s.settledCasters.size(), 2u);  // the tower and the ground
    auto drawn = std::find_if(s.opaque.begin(), s.opaque.end(), [&](const DrawItem& i) { return i.mesh == &ground.mesh; });
    ASSERT_NE(drawn, s.opaque.end());
    EXPECT_FALSE(drawn->receiveShadows);

    sky.timeOfDay = 0.0f;
    s = Gather();
    EXPECT_FALSE(s.shadow.enabled) << "no sun, no shadow pass";
    EXPECT_TRUE(s.casters.empty());
    EXPECT_TRUE(s.settledCasters.empty());
}

// settledKey tells whether a shadow map drawn from the settled casters can be reused. It must stay
// the same while nothing changes and differ as soon as a member joins, leaves or changes; a key
// that missed a change would leave an old shadow standing.
TEST_F(SceneGathererTest, StillCastersSettleAndAnyChangeToThemChangesTheirKey) {
    AddCamera({0, 2, -10}, {10, 0, 0});
    AddSky(12.0f);
    auto& a = *AddBox("A", {0, 0.5f, 0}, {1, 1, 1, 1}).GetComponent<MeshRenderer>();
    auto& b = *AddBox("B", {3, 0.5f, 0}, {1, 1, 1, 1}).GetComponent<MeshRenderer>();
    FrameScene s = Gather();
    ASSERT_TRUE(s.shadow.enabled);
    EXPECT_EQ(s.casters.size(), 2u);
    EXPECT_TRUE(s.settledCasters.empty()) << "new renderers count as moving";
    // The gather above was the first to see the boxes; kSettleFrames more without a change move
    // both from one list to the other.
    for (std::uint64_t i = 0; i < RenderWorld::kSettleFrames; ++i) s = Gather();
    EXPECT_TRUE(s.casters.empty());
    EXPECT_EQ(s.settledCasters.size(), 2u);
    const std::uint64_t still = s.shadow.settledKey;
    EXPECT_EQ(Gather().shadow.settledKey, still) << "nothing changed";

    // One move sends B back to the moving list on the next gather while A stays settled. The key
    // changes because the settled set is now smaller, although A itself did nothing.
    b.transform().setPosition({3, 0.5f, 1});
    s = Gather();
    EXPECT_TRUE(Contains(s.casters, b));
    EXPECT_TRUE(Contains(s.settledCasters, a));
    const std::uint64_t withoutB = s.shadow.settledKey;
    EXPECT_NE(withoutB, still);
    // The rest change the settled set without moving anything.
    struct Change {
        const char* what;
        std::function<void()> make;
    };
    const Change changes[] = {
        {"stops casting", [&] { a.castShadows = false; }},
        {"casts again", [&] { a.castShadows = true; }},
        {"turned off", [&] { a.setEnabled(false); }},
    };
    // Each key is compared with the one just before it, not with the first, because the changes
    // build on each other: casting again undoes the step before, so what matters is that every
    // step shows.
    std::uint64_t last = withoutB;
    for (const Change& c : changes) {
        c.make();
        const std::uint64_t key = Gather().shadow.settledKey;
        EXPECT_NE(key, last) << c.what;
        last = key;
    }
    a.setEnabled(true);
    b.mesh = "cylinder";
    // One gather to notice the changes and kSettleFrames more to settle, hence <= where the loop
    // above has <. The set again holds two casters, so a key built from the count alone would
    // wrongly match.
    for (std::uint64_t i = 0; i <= RenderWorld::kSettleFrames; ++i) s = Gather();
    EXPECT_EQ(s.settledCasters.size(), 2u);
    EXPECT_NE(s.shadow.settledKey, still) << "B stands elsewhere with another mesh";
}

// Still renderers go into ground cells that are tested before them; whatever
// happens to one afterwards shows in the very next frame.
TEST_F(SceneGathererTest, StillRenderersAreCulledByTheirCellAndLeaveItWhenTheyChange) {
    AddCamera({0, 2, -10}, {0, 0, 0});
    MeshRenderer& ahead = *AddBox("Ahead", {0, 0, 10}, {1, 0, 0, 1}).GetComponent<MeshRenderer>();
    MeshRenderer& behind = *AddBox("Behind", {0, 0, -300}, {1, 0, 0, 1}).GetComponent<MeshRenderer>();
    MeshRenderer& aside = *AddBox("Aside", {400, 0, 10}, {1, 0, 0, 1}).GetComponent<MeshRenderer>();
    RenderWorld& renderWorld = RenderWorld::Of(engine());
    FrameScene s;
    for (std::uint64_t i = 0; i <= RenderWorld::kSettleFrames; ++i) s = Gather();
    // All three are filed although one is in view: settling depends on standing still, not on
    // being drawn. The draw list below shows that the far cells are culled.
    EXPECT_EQ(renderWorld.filedCount(), 3u);
    ASSERT_EQ(s.opaque.size(), 1u);
    EXPECT_EQ(s.opaque[0].mesh, &ahead.mesh);
    const MeshId box = s.opaque[0].meshId;

    struct Change {
        const char* what;
        std::function<void()> make;
        Vec3 at;  // where it is drawn after
    };
    const Change changes[] = {
        {"moved into view", [&] { behind.transform().setPosition({2, 0, 12}); }, {2, 0, 12}},
        {"its parent moved it", [&] {
             GameObject& holder = world().Create("Holder");
             aside.transform().SetParent(&holder.transform());
             // The holder starts at the origin, so taking it as parent leaves the box at x = 400,
             // and this shift brings it to 400 - 396 = 4. The box's own local position isn't
             // touched, so the change has to reach it through its parent.
             holder.transform().setPosition({-396, 0, 0});
         }, {4, 0, 10}},
    };
    for (const Change& c : changes) {
        // Lets everything settle before each change, so the change hits a renderer filed in a
        // cell. A renderer still counted as moving would pass without testing the cells at all.
        for (std::uint64_t i = 0; i <= RenderWorld::kSettleFrames; ++i) s = Gather();
        c.make();
        s = Gather();
        const bool shown = std::any_of(s.opaque.begin(), s.opaque.end(), [&](const DrawItem& item) {
            return glm::distance(Vec3(item.model[3]), c.at) < 1e-3f;
        });
        EXPECT_TRUE(shown) << c.what;
    }
    // Off and on again, filed anew: its next move is still heard.
    behind.setEnabled(false);
    // Stays off for as long as settling takes, so the renderer has left its cell before it comes
    // back. The second loop then gives it time to be filed again.
    for (std::uint64_t i = 0; i <= RenderWorld::kSettleFrames; ++i) s = Gather();
    behind.setEnabled(true);
    for (std::uint64_t i = 0; i <= RenderWorld::kSettleFrames; ++i) s = Gather();
    EXPECT_EQ(renderWorld.filedCount(), 3u);
    behind.transform().setPosition({-2, 0, 12});
    s = Gather();
    EXPECT_TRUE(std::any_of(s.opaque.begin(), s.opaque.end(), [&](const DrawItem& item) {
        return glm::distance(Vec3(item.model[3]), Vec3(-2, 0, 12)) < 1e-3f;
    })) << "moved after coming on again";
    // A still one given another mesh is drawn with it at once.
    for (std::uint64_t i = 0; i <= RenderWorld::kSettleFrames; ++i) s = Gather();
    ahead.mesh = "cylinder";
    s = Gather();
    const auto drawn = std::find_if(s.opaque.begin(), s.opaque.end(), [&](const DrawItem& item) { return item.mesh == &ahead.mesh; });
    ASSERT_NE(drawn, s.opaque.end());
    // The mesh id taken at the start is compared with the new one: matching the item by the
    // address of the mesh field shows it is the same renderer, and the id shows that it no longer
    // draws the box.
    EXPECT_NE(drawn->meshId, box);
    // Turned off and gone, from the grid as from the rest.
    ahead.setEnabled(false);
    // The object and its renderer end here, so the reference to it can't be used again. Aside, now
    // at x = 4, is the one drawable left for the two counts below.
    world().DestroyImmediate(behind.gameObject());
    s = Gather();
    EXPECT_EQ(s.opaque.size(), 1u);
    EXPECT_EQ(renderWorld.drawableCount(), 1u);
}

TEST_F(SceneGathererTest, RainFollowsItsEffectWhileActiveAndEnabled) {
    AddCamera({0, 2, 0}, {0, 0, 0});
    AddSky(12.0f);
    EXPECT_FALSE(Gather().rain.active);
    GameObject& object = world().Create("Rain");
    auto& rain = object.AddComponent<RainEffect>();
    rain.intensity = 0.5f;
    FrameScene s = Gather();
    ASSERT_TRUE(s.rain.active);
    EXPECT_NEAR(float(s.rain.drops), 0.5f * float(RainView::kMaxDrops), 1.0f);
    EXPECT_FLOAT_EQ(s.wetness, 0.5f);
    EXPECT_GT(s.cloudCover, Gather().cloudCover - 1e-6f);
    EXPECT_GE(s.overcast, 0.3f) << "rain greys the sky";
    // Long sessions: how far the drops have come stays inside the box.
    for (int i = 0; i < 120; ++i) engine().Tick(1.0f);
    s = Gather();
    EXPECT_LT(std::abs(s.rain.travel.y), rain.height);
    EXPECT_LT(std::abs(s.rain.travel.x), 2.0f * rain.radius);

    object.SetActive(false);
    EXPECT_FALSE(Gather().rain.active);
    EXPECT_FLOAT_EQ(Gather().wetness, 0.0f);
    // The object comes back before the component goes off, so the last check depends on the
    // component's own flag alone.
    object.SetActive(true);
    rain.setEnabled(false);
    EXPECT_FALSE(Gather().rain.active);
}

TEST_F(SceneGathererTest, DimmedSunGreysTheSky) {
    AddCamera({0, 2, 0}, {0, 0, 0});
    Sky& sky = AddSky(12.0f);
    sky.sunIntensity = 0.7f;  // a clear day
    const FrameScene clear = Gather();
    EXPECT_FLOAT_EQ(clear.overcast, 0.0f);
    sky.sunIntensity = 0.15f;  // overcast, as the weather sets it
    const FrameScene grey = Gather();
    EXPECT_FLOAT_EQ(grey.overcast, 1.0f);
    // The spread between the strongest and weakest channel: (0.2, 0.4, 0.8) gives 0.6, and a pure
    // grey gives 0. The grey sky must have less than half the spread of the clear one.
    auto saturation = [](Vec3 c) { return std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b}); };
    EXPECT_LT(saturation(grey.skyTop), saturation(clear.skyTop) * 0.5f);
    EXPECT_GT(grey.cloudCover, clear.cloudCover);
}

// Flash times, in seconds from the start, over a minute at the given seed.
std::vector<double> FlashTimes(Engine& engine, LightningEffect& bolt, std::uint64_t seed) {
    engine.random().Seed(seed);
    const double start = engine.clock().time();
    std::vector<double> times;
    int seen = bolt.flashCount();
    for (int i = 0; i < 60 * 32; ++i) {
        engine.Tick(1.0f / 32.0f);  // exact in binary: both runs see the same times
        if (bolt.flashCount() != seen) times.push_back(engine.clock().time() - start);
        seen = bolt.flashCount();
    }
    return times;
}

TEST_F(SceneGathererTest, LightningFlashesAtSeededTimesAndBrightensTheAmbient) {
    AddCamera({0, 2, 0}, {0, 0, 0});
    AddSky(0.0f);
    GameObject& first = world().Create("Storm");
    auto& bolt = first.AddComponent<LightningEffect>();
    const std::vector<double> a = FlashTimes(engine(), bolt, 7);
    ASSERT_GE(a.size(), 3u);
    for (std::size_t i = 1; i < a.size(); ++i) {
        // Times are taken when a flash begins, so a gap holds the flash itself plus the wait after
        // it. The 0.05 s of slack covers the tick of 0.031 s by which a flash can be seen late.
        EXPECT_GE(a[i] - a[i - 1], bolt.minInterval + bolt.flashDuration - 0.05);
        EXPECT_LE(a[i] - a[i - 1], bolt.maxInterval + bolt.flashDuration + 0.05);
    }
    // A second storm left in the world would draw from the same generator and shift the sequence.
    // The new component also starts its run without anything carried over from the first.
    world().DestroyImmediate(first);
    auto& again = world().Create("Storm").AddComponent<LightningEffect>();
    EXPECT_EQ(FlashTimes(engine(), again, 7), a) << "same seed, same storm";
    EXPECT_NE(FlashTimes(engine(), again, 8), a);

    const FrameScene dark = Gather();
    // Forces a flash without a tick, so the two gathers share the same time and sky and the flash
    // alone accounts for the brighter ambient.
    again.Flash();
    EXPECT_TRUE(again.flashing());
    const FrameScene lit = Gather();
    EXPECT_GT(lit.flash.b, 0.5f);
    EXPECT_GT(lit.ambientSky.b, dark.ambientSky.b + 0.5f);
    // 20 / 32 = 0.625 s of game time, after which the flash colour must be exactly zero and not
    // just faint.
    for (int i = 0; i < 20; ++i) engine().Tick(1.0f / 32.0f);  // past the flash
    EXPECT_FALSE(again.flashing());
    EXPECT_EQ(Gather().flash, Vec3(0.0f));

    // Switched off: no flashes, however long the storm waits.
    again.setEnabled(false);
    const int count = again.flashCount();
    for (int i = 0; i < 40; ++i) engine().Tick(1.0f);
    EXPECT_EQ(again.flashCount(), count);
    EXPECT_FALSE(again.flashing());
}

}  // namespace
}  // namespace busline::test
