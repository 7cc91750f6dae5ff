/*
 * Builds meshes from small scenes and checks path queries, point lookups, raycasts and the
 * builder's handling of input and settings. The WallScene tests share one mesh that is built once
 * and only read, while the NavMeshBuild tests each make their own geometry. Expected values come
 * from the scene's dimensions, with tolerances for the rounding to whole cells.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "NavTestScenes.h"
#include "nav/NavMeshBuilder.h"

namespace busline {
namespace {

using test::BuildWallScene;
using test::SmallTiles;
using test::WallWithGap;

// Building is the costly step, so the mesh is made once per suite and handed out as const to keep
// tests independent of each other.
class WallScene : public ::testing::Test {
protected:
    static void SetUpTestSuite() { mesh_ = new NavMesh(BuildWallScene()); }
    static void TearDownTestSuite() {
        delete mesh_;
        mesh_ = nullptr;
    }
    static const NavMesh& Mesh() { return *mesh_; }

private:
    static inline NavMesh* mesh_ = nullptr;
};

TEST_F(WallScene, PathGoesThroughTheGapAndStaysOnTheGround) {
    const Vec3 from(0.0f, 0.0f, -5.0f), to(0.0f, 0.0f, 5.0f);
    const NavPath path = Mesh().FindPath(from, to);

    ASSERT_EQ(path.status, NavPathStatus::Complete);
    // Start, end and at least one turn in between; two corners would mean a straight line through
    // the wall.
    ASSERT_GE(path.corners.size(), 3u);
    EXPECT_NEAR(glm::distance(path.corners.front(), from), 0.0f, 1e-3f);
    EXPECT_NEAR(glm::distance(path.corners.back(), to), 0.0f, 1e-3f);
    float furthestEast = -1e9f;
    for (const Vec3& corner : path.corners) {
        furthestEast = std::max(furthestEast, corner.x);
        EXPECT_NEAR(corner.y, 0.0f, 1e-3f) << "corners must sit on the ground, not a cell above it";
    }
    EXPECT_GT(furthestEast, test::kWallGapStart) << "the path must use the gap";
    // The shortest detour has two legs, each at least as long as the line from an end point, 5 m
    // before the wall, to the near edge of the gap. The 0.1 m is slack for rounding.
    EXPECT_GT(path.Length(), 2.0f * std::hypot(test::kWallGapStart, 5.0f) - 0.1f);
}

// The mesh describes where an agent's centre may stand, so points close to the wall are off it
// even though they are not inside the wall.
TEST_F(WallScene, IsOnMesh) {
    const struct {
        const char* where;
        Vec3 point;
        bool expected;
    } cases[] = {
        {"open ground", {3.0f, 0.0f, 5.0f}, true},
        {"a little above the ground", {3.0f, 0.1f, 5.0f}, true},
        {"a metre above the ground", {3.0f, 1.0f, 5.0f}, false},
        {"inside the wall", {-2.0f, 0.0f, 0.0f}, false},
        {"on top of the wall", {-2.0f, 2.0f, 0.0f}, false},
        {"closer to the wall than the agent radius", {-2.0f, 0.0f, 0.4f}, false},
        {"in the gap", {8.0f, 0.0f, 0.0f}, true},
        {"beyond the edge", {12.0f, 0.0f, 0.0f}, false},
    };
    for (const auto& c : cases) EXPECT_EQ(Mesh().IsOnMesh(c.point), c.expected) << c.where;
}

TEST_F(WallScene, NearestPointLeavesTheWallAndFailsFarAway) {
    const auto nearest = Mesh().NearestPoint({-2.0f, 0.0f, 0.05f});
    ASSERT_TRUE(nearest.has_value());
    // Half the wall's thickness plus the agent radius gives 0.5 m. The sign of z is left open,
    // because either side of the wall is a valid answer.
    EXPECT_GE(std::abs(nearest->z), 0.2f + 0.3f) << "outside the wall and its agent-radius margin";
    EXPECT_TRUE(Mesh().IsOnMesh(*nearest));

    EXPECT_FALSE(Mesh().NearestPoint({40.0f, 0.0f, 40.0f}).has_value());
    EXPECT_FALSE(Mesh().NearestPoint({3.0f, 10.0f, 5.0f}).has_value()) << "outside the vertical extent";
}

TEST_F(WallScene, RaycastStopsAtTheWallAndPassesTheGap) {
    const NavRaycastHit blocked = Mesh().Raycast({0.0f, 0.0f, -5.0f}, {0.0f, 0.0f, 5.0f});
    EXPECT_TRUE(blocked.hit);
    // Wall face at -0.2, plus the agent radius rounded out to whole cells.
    EXPECT_LE(blocked.position.z, -0.55f);
    EXPECT_GE(blocked.position.z, -0.85f);
    EXPECT_NEAR(blocked.position.y, 0.0f, 1e-3f);
    // The ray starts at z = -5 and runs along +Z, so a hit at z = -0.6 means a distance of 4.4.
    EXPECT_NEAR(blocked.distance, 5.0f + blocked.position.z, 1e-3f);
    // The normal points back towards the start of the ray.
    EXPECT_NEAR(blocked.normal.z, -1.0f, 0.05f);

    const NavRaycastHit clear = Mesh().Raycast({8.0f, 0.0f, -5.0f}, {8.0f, 0.0f, 5.0f});
    EXPECT_FALSE(clear.hit);
    // A ray that hits nothing reports its end point and its full length.
    EXPECT_NEAR(glm::distance(clear.position, Vec3(8.0f, 0.0f, 5.0f)), 0.0f, 1e-3f);
    EXPECT_NEAR(clear.distance, 10.0f, 1e-3f);

    EXPECT_TRUE(Mesh().Raycast({-2.0f, 0.0f, 0.0f}, {5.0f, 0.0f, 5.0f}).hit) << "a start inside the wall";
}

TEST(NavMeshBuild, GroundHeightsComeOutWithoutRecastsLift) {
    // Below-ground geometry moves the heightfield origin so the ground no longer
    // falls on a cell boundary; then the height is only good to one cell.
    const struct {
        float ground;
        float lowestGeometry;
        float tolerance;
    } cases[] = {
        {0.0f, 0.0f, 1e-3f},
        {2.0f, 2.0f, 1e-3f},
        {0.15f, 0.0f, 0.1f},
        {0.37f, -0.03f, 0.1f},
    };
    for (const auto& c : cases) {
        NavMeshInput input = WallWithGap(c.ground);
        // A small box near the corner sets the lowest point of the geometry. It stands well away
        // from the point sampled below.
        input.AddObstacleBox({9.0f, c.lowestGeometry + 0.05f, 9.0f}, {0.2f, 0.05f, 0.2f});
        const NavMesh mesh = NavMeshBuilder(SmallTiles()).Build(input);
        const auto point = mesh.NearestPoint({3.0f, c.ground, 5.0f});
        ASSERT_TRUE(point.has_value()) << "ground " << c.ground;
        EXPECT_NEAR(point->y, c.ground, c.tolerance) << "ground " << c.ground;
    }
}

TEST(NavMeshBuild, SlopesSteeperThanTheLimitAreNotWalkable) {
    // Recast also drops slopes whose rise over two cells exceeds the climb
    // (about 39 degrees with the defaults), so test clear of that band.
    for (const float degrees : {15.0f, 30.0f, 50.0f, 70.0f}) {
        // A 10 m ramp rising along +Z from a flat landing.
        NavMeshInput input;
        input.AddWalkableRectangle({-5.0f, 0.0f, -10.0f}, {10.0f, 10.0f});
        // The height gained over the ramp's 10 m run: 30 degrees gives about 5.8 m, so the
        // midpoint tested below lies at about 2.9 m.
        const float rise = 10.0f * std::tan(glm::radians(degrees));
        const Vec3 ramp[] = {{-5.0f, 0.0f, 0.0f}, {5.0f, 0.0f, 0.0f}, {-5.0f, rise, 10.0f}, {5.0f, rise, 10.0f}};
        // Both triangles are wound so that their normals point up; Recast treats downward-facing
        // ones as not walkable.
        const uint32_t tris[] = {0, 2, 1, 1, 2, 3};
        input.AddWalkable(ramp, tris);
        const NavMesh mesh = NavMeshBuilder(SmallTiles()).Build(input);
        const bool walkable = mesh.IsOnMesh({0.0f, rise * 0.5f, 5.0f}, 0.3f);
        // The 40 splits the test angles into 15 and 30, which must be walkable, and 50 and 70,
        // which must not.
        EXPECT_EQ(walkable, degrees < 40.0f) << degrees << " degrees";
    }
}

TEST(NavMeshBuild, TilesJoinWithoutSeams) {
    NavMeshInput input;
    input.AddWalkableRectangle({-50.0f, 0.0f, -50.0f}, {100.0f, 100.0f});
    NavMeshSettings settings;
    settings.tileSize = 16.0f;
    const NavMesh mesh = NavMeshBuilder(settings).Build(input);
    // A 100 m side holds six whole tiles of 16 m and part of a seventh, so six by six is a safe
    // lower limit.
    EXPECT_GE(mesh.TileCount(), 36);

    const Vec3 from(-45.0f, 0.0f, -40.0f), to(45.0f, 0.0f, 40.0f);
    const NavPath path = mesh.FindPath(from, to);
    ASSERT_EQ(path.status, NavPathStatus::Complete) << "every seam on the way must be linked";
    // Detour's corridor may touch a tile corner, but never wanders.
    EXPECT_LT(path.Length(), glm::distance(from, to) * 1.01f);
}

// Two squares with a 10 m gap between them. A goal on the other square gives a partial path that
// ends on the first one, while a goal far from any ground gives an invalid path.
TEST(NavMeshBuild, UnreachableTargetGivesPartialPath) {
    NavMeshInput input;
    input.AddWalkableRectangle({0.0f, 0.0f, 0.0f}, {10.0f, 10.0f});
    input.AddWalkableRectangle({20.0f, 0.0f, 0.0f}, {10.0f, 10.0f});
    const NavMesh mesh = NavMeshBuilder(SmallTiles()).Build(input);
    const NavPath path = mesh.FindPath({5.0f, 0.0f, 5.0f}, {25.0f, 0.0f, 5.0f});
    EXPECT_EQ(path.status, NavPathStatus::Partial);
    ASSERT_FALSE(path.corners.empty());
    EXPECT_LT(path.corners.back().x, 10.0f);

    EXPECT_EQ(mesh.FindPath({5.0f, 0.0f, 5.0f}, {15.0f, 0.0f, 50.0f}).status, NavPathStatus::Invalid);
}

TEST(NavMeshBuild, RejectsBadInputNamingTheFault) {
    const Vec3 vertices[] = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}};
    // Three vertices allow the indices 0 to 2, so the 3 in the last position is the first bad
    // value.
    const uint32_t outOfRange[] = {0, 1, 3};
    const uint32_t notTriangles[] = {0, 1};
    NavMeshInput input;
    try {
        input.AddWalkable(vertices, outOfRange);
        ADD_FAILURE() << "index 3 accepted";
    } catch (const std::invalid_argument& e) {
        EXPECT_NE(std::string(e.what()).find("index 3 at position 2"), std::string::npos) << e.what();
    }
    EXPECT_THROW(input.AddObstacle(vertices, notTriangles), std::invalid_argument);
    // The indices must be checked before anything is stored, or a caller that catches the error
    // would be left with half a batch.
    EXPECT_TRUE(input.Empty()) << "a rejected batch adds nothing";

    EXPECT_THROW(NavMeshBuilder().Build(input), std::invalid_argument);

    // Each entry spoils one field of otherwise default settings, so the message can only be about
    // that field.
    const struct {
        const char* field;
        void (*spoil)(NavMeshSettings&);
    } badSettings[] = {
        {"cellSize", [](NavMeshSettings& s) { s.cellSize = 0.0f; }},
        {"agentRadius", [](NavMeshSettings& s) { s.agentRadius = -1.0f; }},
        {"agentMaxSlopeDegrees", [](NavMeshSettings& s) { s.agentMaxSlopeDegrees = 90.0f; }},
    };
    for (const auto& c : badSettings) {
        NavMeshSettings settings;
        c.spoil(settings);
        try {
            // Settings are checked in the constructor, before there is any geometry to build.
            NavMeshBuilder builder(settings);
            ADD_FAILURE() << c.field << " accepted";
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string(e.what()).find(c.field), std::string::npos) << e.what();
        }
    }
}

// The key must be the same for equal input and change with any input that alters the mesh;
// otherwise an outdated bake could be taken for a current one.
TEST(NavMeshBuild, CacheKeyFollowsGeometryAndSettings) {
    const NavMeshBuilder builder(SmallTiles());
    const uint64_t key = builder.CacheKey(WallWithGap());
    EXPECT_EQ(builder.CacheKey(WallWithGap()), key);
    // Raising the ground by a single centimetre is enough to change the key.
    EXPECT_NE(builder.CacheKey(WallWithGap(0.01f)), key);

    NavMeshSettings wider = SmallTiles();
    wider.agentRadius += 0.05f;
    EXPECT_NE(NavMeshBuilder(wider).CacheKey(WallWithGap()), key);

    // The mesh carries the key it was built from, so a stored bake can be compared with CacheKey
    // without building again.
    EXPECT_EQ(builder.Build(WallWithGap()).SourceHash(), key);
}

}  // namespace
}  // namespace busline
