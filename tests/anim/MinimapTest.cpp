/*
 * Checks which markers a minimap shows and where it puts them, by moving a bus and markers about
 * in a small world and then asking the map for its blips. Blip positions are fractions of the
 * distance to the map's edge: the target is at (0, 0), x runs to the right and y up. The tests
 * never hand a marker to the map, which has to find it by itself. After an object is destroyed a
 * tick runs before the effect is checked.
 */
#include "AnimTestSupport.h"
#include "hud/HudTypes.h"
#include "hud/Minimap.h"
#include "hud/MinimapCompass.h"
#include "hud/MinimapMarker.h"

namespace busline::test {
namespace {

class MinimapFixture : public ::testing::Test {
protected:
    MinimapFixture() : engine({.echoLog = false}) {
        RegisterHudTypes(engine.types());
        bus = &engine.world().Create("Bus");
        bus->transform().setPosition({100.0f, 0.0f, 50.0f});
        map = &engine.world().Create("MiniMap").AddComponent<Minimap>();
        map->setTarget(bus);
    }
    MinimapMarker& Marker(const char* name, Vec3 position) {
        GameObject& o = engine.world().Create(name);
        o.transform().setPosition(position);
        return o.AddComponent<MinimapMarker>();
    }
    // Returns a fresh list on every call, so a test can change a marker or the map between two
    // calls and see the difference.
    std::vector<MinimapBlip> Visible() const { return map->VisibleMarkers(); }

    // Owns the world, so the two pointers below are borrowed and hold only while their objects
    // exist.
    Engine engine;
    GameObject* bus = nullptr;
    Minimap* map = nullptr;
};

TEST_F(MinimapFixture, MarkerLifecycle) {
    MinimapMarker& stop = Marker("PickLocation_Map", {130.0f, 0.0f, 50.0f});
    ASSERT_EQ(Visible().size(), 1u);
    EXPECT_EQ(Visible()[0].marker, &stop);

    stop.setEnabled(false);
    EXPECT_TRUE(Visible().empty());
    stop.setEnabled(true);
    EXPECT_EQ(Visible().size(), 1u);

    stop.gameObject().SetActive(false);
    EXPECT_TRUE(Visible().empty());
    stop.gameObject().SetActive(true);
    EXPECT_EQ(Visible().size(), 1u);

    engine.world().Destroy(stop.gameObject());
    engine.Tick(kFrame);
    EXPECT_TRUE(Visible().empty());
    // An empty blip list could also mean a hidden marker; this makes sure the map has dropped the
    // destroyed one from its own list.
    EXPECT_TRUE(map->markers().empty());
}

TEST_F(MinimapFixture, MarkersBeforeTheMapAndWhileItIsHidden) {
    // From here on the fixture's map pointer is stale, so the test asks the new map directly and
    // must not call Visible().
    engine.world().Destroy(map->gameObject());
    engine.Tick(kFrame);
    Marker("Early", {110.0f, 0.0f, 50.0f});

    GameObject& panel = engine.world().Create("Panel");
    panel.SetActive(false);
    // The map's own object is not switched off; it is inactive only through its parent.
    GameObject& holder = engine.world().Create("MiniMap", &panel.transform());
    auto& late = holder.AddComponent<Minimap>();
    late.setTarget(bus);
    Marker("WhileHidden", {120.0f, 0.0f, 50.0f});
    panel.SetActive(true);
    // One marker is older than the map and the other was added while the map was inactive, so a
    // count of 2 covers both orders.
    EXPECT_EQ(late.VisibleMarkers().size(), 2u);
}

struct PlacementCase {
    const char* name;
    float targetYaw;
    bool rotateWithTarget;
    float zoom;
    Vec3 marker;
    Vec2 expected;
};

// The fixture is already a gtest Test, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class MarkerPlacement : public MinimapFixture, public ::testing::WithParamInterface<PlacementCase> {};

TEST_P(MarkerPlacement, MapSpaceRelativeToTarget) {
    const auto& c = GetParam();
    bus->transform().setEulerAngles({0.0f, c.targetYaw, 0.0f});
    map->rotateWithTarget = c.rotateWithTarget;
    map->zoom = c.zoom;
    // The marker is placed last, after yaw and zoom are set. With 150 m to the edge, one 30 m east
    // lands at 30 / 150 = 0.2, and at 0.4 with zoom 2.
    Marker("m", c.marker);
    const auto blips = Visible();
    ASSERT_EQ(blips.size(), 1u);
    EXPECT_NEAR(blips[0].position.x, c.expected.x, 1e-4f);
    EXPECT_NEAR(blips[0].position.y, c.expected.y, 1e-4f);
}

// The bus stands at (100, 0, 50); the map shows 150 m to its edge at zoom 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, MarkerPlacement,
    ::testing::Values(PlacementCase{"EastOfNorthFacingTarget", 0.0f, true, 1.0f, {130, 0, 50}, {0.2f, 0.0f}},
                      PlacementCase{"NorthIsUp", 0.0f, true, 1.0f, {100, 0, 80}, {0.0f, 0.2f}},
                      PlacementCase{"TargetFacingEastPutsEastUp", 90.0f, true, 1.0f, {130, 0, 50}, {0.0f, 0.2f}},
                      PlacementCase{"TargetFacingEastPutsNorthLeft", 90.0f, true, 1.0f, {100, 0, 80}, {-0.2f, 0.0f}},
                      PlacementCase{"FixedNorthIgnoresFacing", 90.0f, false, 1.0f, {130, 0, 50}, {0.2f, 0.0f}},
                      PlacementCase{"ZoomEnlarges", 0.0f, true, 2.0f, {130, 0, 50}, {0.4f, 0.0f}},
                      PlacementCase{"HeightIgnored", 0.0f, true, 1.0f, {130, 40, 50}, {0.2f, 0.0f}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MinimapFixture, FarMarkersHiddenOrPinnedToTheEdge) {
    // 350 m north of the bus is 350 / 150 = 2.33, well past the edge, and without clamping it is
    // left out.
    Marker("FarShop", {100.0f, 0.0f, 400.0f});
    MinimapMarker& drop = Marker("DropLocation_Map", {400.0f, 0.0f, 50.0f});
    drop.clampToBorder = true;
    auto blips = Visible();
    ASSERT_EQ(blips.size(), 1u);
    EXPECT_EQ(blips[0].marker, &drop);
    EXPECT_TRUE(blips[0].onBorder);
    // The drop is 300 m east, which would be x = 2; pinning brings it back to 1.
    EXPECT_NEAR(blips[0].position.x, 1.0f, 1e-5f);

    // On a square map the corner is inside although it is beyond the circle.
    Marker("Corner", {230.0f, 0.0f, 180.0f});
    // The corner marker is at (0.87, 0.87), about 1.23 from the centre, so the round map leaves it
    // out and only the pinned drop counts.
    EXPECT_EQ(Visible().size(), 1u);
    map->circular = false;
    EXPECT_EQ(Visible().size(), 2u);
}

TEST_F(MinimapFixture, MarkerHeadingIsRelativeToTheMap) {
    MinimapMarker& m = Marker("m", {110.0f, 0.0f, 50.0f});
    m.transform().setEulerAngles({0.0f, 90.0f, 0.0f});
    bus->transform().setEulerAngles({0.0f, 30.0f, 0.0f});
    // The marker's yaw of 90 less the map's 30 leaves 60.
    EXPECT_NEAR(Visible()[0].heading, 60.0f, 1e-3f);
}

TEST_F(MinimapFixture, NoTargetCentresOnTheOrigin) {
    map->setTarget(nullptr);
    Marker("m", {30.0f, 0.0f, 0.0f});
    EXPECT_NEAR(Visible()[0].position.x, 0.2f, 1e-5f);
}

TEST_F(MinimapFixture, CompassFollowsItsTarget) {
    auto& compass = map->gameObject().AddComponent<MinimapCompass>();
    EXPECT_EQ(compass.heading(), 0.0f);
    compass.setTarget(&bus->transform());
    bus->transform().setEulerAngles({0.0f, 90.0f, 0.0f});
    EXPECT_NEAR(compass.heading(), 90.0f, 1e-3f);
    bus->transform().setEulerAngles({0.0f, -90.0f, 0.0f});
    // Headings run from 0 up to 360, so a yaw of -90 reads as 270.
    EXPECT_NEAR(compass.heading(), 270.0f, 1e-3f);
    engine.world().Destroy(*bus);
    engine.Tick(kFrame);
    // With its target gone the compass falls back to the same 0 it shows before one is set.
    EXPECT_EQ(compass.heading(), 0.0f);
}

}  // namespace
}  // namespace busline::test
