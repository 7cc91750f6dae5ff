/*
 * Runs the prop planner on two fixture maps, a crossroads and a roundabout, and checks the
 * returned placements directly, with no engine or meshes involved. Building footprints are worked
 * out from the map's plots and handed to the planner along with the layout and kerb width. The
 * tests then measure clearances, signal directions and island planting, and compare two runs for
 * equality.
 */
#include <gtest/gtest.h>

#include <map>

#include "FixtureMaps.h"
#include "roads/StreetFurniture.h"

namespace busline::test {
namespace {

// Used for the footprints, the planner and the expected clearances alike; they only agree while
// all three share this value.
constexpr float kKerb = 0.3f;

// The crossroads' plots as footprints, placed the way the city builder places them.
std::vector<Footprint> Buildings(const RoadLayout& layout) {
    std::vector<Footprint> out;
    for (const MapPlot& plot : layout.map().plots) {
        const LaidRoad& road = layout.roads()[static_cast<std::size_t>(layout.RoadIndex(plot.road))];
        // Anything other than "left" counts as the right side.
        const float side = plot.side == "left" ? -1.0f : 1.0f;
        // Distance from the road's centre line to the middle of the building. With half width 4,
        // pavement 2, setback 1 and depth 10 it is 4 + 0.3 + 2 + 1 + 5 = 12.3.
        const float offset = road.halfWidth + kKerb + layout.map().pavementWidth + plot.setback + 0.5f * plot.depth;
        // The footprint's axis follows the road's tangent at the plot, so width runs along the
        // road and depth away from it.
        out.push_back({road.line.PointAt(plot.at) + road.line.RightAt(plot.at) * (side * offset), road.line.TangentAt(plot.at),
                       {0.5f * plot.width, 0.5f * plot.depth}});
    }
    return out;
}

TEST(StreetFurniture, PropsStandOffTheRoadsWalksAndBuildings) {
    for (const auto& [name, layout] : {std::pair{"crossroads", Crossroads()}, std::pair{"roundabout", Roundabout()}}) {
        SCOPED_TRACE(name);
        const std::vector<Footprint> buildings = Buildings(layout);
        const RoadProximity roads(layout);
        const float walk = layout.map().pavementWidth;
        std::map<std::string, int> count;
        for (const PropPlacement& p : StreetFurniture(layout, buildings, kKerb).Plan()) {
            SCOPED_TRACE(testing::Message() << p.mesh << " at " << p.position.x << ", " << p.position.z);
            ++count[p.mesh];
            // Signals stand at the kerb by design; everything else behind the walk.
            const float clear = p.mesh == "traffic_light" ? kKerb : kKerb + walk;
            EXPECT_GE(roads.Clearance(p.position), clear);
            for (const Footprint& b : buildings) EXPECT_GT(b.Distance(p.position), 0.3f);
            for (const MapClearing& c : layout.map().clearings) EXPECT_GT(glm::distance(p.position, c.position), c.radius);
            EXPECT_GT(p.scale, 0.5f);
        }
        // Indexing the map gives zero for a mesh that was never placed, so a missing kind fails
        // here as a low count.
        EXPECT_GE(count["street_lamp"], 8);
        EXPECT_GE(count["tree_round"] + count["tree_cone"], 10);
    }
}

TEST(StreetFurniture, FourWayJunctionsGetASignalFacingEachArm) {
    const RoadLayout layout = Crossroads();
    std::vector<PropPlacement> signals;
    for (const PropPlacement& p : StreetFurniture(layout, {}, kKerb).Plan())
        if (p.mesh == "traffic_light") signals.push_back(p);
    ASSERT_EQ(signals.size(), 4u);
    for (const RoadEnd& arm : layout.EndsAt(layout.NodeIndex("c"))) {
        // Traffic arriving along the arm meets one on its right, turned to face it.
        const auto facing = std::count_if(signals.begin(), signals.end(), [&](const PropPlacement& s) {
            // Yaw 0 faces +Z and a quarter turn faces +X.
            const Vec3 front{std::sin(s.yaw), 0.0f, std::cos(s.yaw)};
            const Vec3 fromNode = s.position - arm.point;
            // Arriving traffic drives against the arm's outward direction, so its right-hand side
            // is where the offset along the arm's right is negative. The 0.99 allows about 8
            // degrees of error in facing, and the length limit rejects signals standing far from
            // this arm's end.
            return glm::dot(front, arm.outward) > 0.99f && glm::dot(fromNode, arm.right) < 0.0f &&
                   glm::length(fromNode) < layout.roads()[static_cast<std::size_t>(arm.road)].halfWidth + 3.0f;
        });
        EXPECT_EQ(facing, 1) << layout.map().roads[static_cast<std::size_t>(arm.road)].id;
    }
    // Roundabouts give way instead.
    for (const PropPlacement& p : StreetFurniture(Roundabout(), {}, kKerb).Plan()) EXPECT_NE(p.mesh, "traffic_light");
}

TEST(StreetFurniture, RingsGetAPlantedIsland) {
    const RoadLayout layout = Roundabout();
    int island = 0;
    for (const PropPlacement& p : StreetFurniture(layout, {}, kKerb).Plan()) {
        // Distance on the ground plane from the map's origin, where this check expects the ring's
        // island.
        if (glm::length(Vec2(p.position.x, p.position.z)) > 20.0f) continue;
        ++island;
        // The rfind call at position 0 is a starts-with test, so any kind of tree is accepted.
        EXPECT_TRUE(p.mesh == "flower_bed" || p.mesh.rfind("tree_", 0) == 0) << p.mesh;
    }
    EXPECT_GE(island, 4);
}

TEST(StreetFurniture, TheSameMapPlacesTheSameProps) {
    const RoadLayout layout = Crossroads();
    // Each run gets its own planner and footprints, so nothing left over from the first can make
    // the second agree.
    const auto a = StreetFurniture(layout, Buildings(layout), kKerb).Plan();
    const auto b = StreetFurniture(layout, Buildings(layout), kKerb).Plan();
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].mesh, b[i].mesh);
        // Compared exactly, since a repeat on the same input should not differ even by rounding.
        EXPECT_EQ(a[i].position, b[i].position);
        EXPECT_EQ(a[i].yaw, b[i].yaw);
    }
}

}  // namespace
}  // namespace busline::test
