/*
 * Checks buildings in two stages: the designs chosen for a plot, then the geometry made from a
 * design. The design tests sweep plot sizes and indices through ForPlot and look at fit, height
 * and variety. The mesher test fills in a design by hand, so its bounds don't depend on what
 * ForPlot picks, and measures the vertices and the lit area that come out.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "roads/BuildingDesign.h"
#include "roads/BuildingMesher.h"

namespace busline::test {
namespace {

MapPlot Plot(float width, float depth, float height, float setback = 2.0f) {
    MapPlot p;
    p.width = width;
    p.depth = depth;
    p.height = height;
    p.setback = setback;
    return p;
}

TEST(BuildingDesign, DesignsFitTheirPlotAndFollowItsHeight) {
    for (float width : {14.0f, 22.0f, 30.0f})
        for (float height : {6.0f, 10.0f, 15.0f, 28.0f})
            for (int index = 0; index < 60; ++index) {
                SCOPED_TRACE(testing::Message() << width << " m wide, " << height << " m tall, plot " << index);
                const MapPlot plot = Plot(width, 15.0f, height);
                const auto designs = BuildingDesign::ForPlot(plot, index);
                ASSERT_FALSE(designs.empty());
                // Plots are centred on x = 0, so a 14 m plot runs from -7 to 7. left moves to each
                // design's right edge in turn, which means the designs must come ordered from left
                // to right.
                float left = -0.5f * width;
                for (const BuildingDesign& d : designs) {
                    EXPECT_GE(d.x0, left - 1e-4f) << "overlaps its neighbour or leaves the plot";
                    EXPECT_GT(d.width(), 6.0f);
                    EXPECT_LE(d.depth, plot.depth);
                    left = d.x1;
                    // Of the heights tried, this applies to 28 m.
                    if (height >= 20.0f) {
                        EXPECT_NE(d.kind, BuildingKind::House);
                    }
                    if (d.kind != BuildingKind::House) {
                        // The height is a guide, not an exact size: a 10 m plot allows walls
                        // between 6 m and 17 m. Houses are exempt from this range.
                        EXPECT_GT(d.wallHeight(), 0.6f * height);
                        EXPECT_LT(d.wallHeight(), 1.4f * height + 3.0f);
                    }
                }
                EXPECT_LE(left, 0.5f * width + 1e-4f);
            }
}

TEST(BuildingDesign, AStreetGetsEveryKindInVariedColoursAndSizes) {
    std::map<BuildingKind, int> kinds;
    std::set<std::tuple<float, float, float>> walls;
    std::set<int> floors;
    int pairs = 0;
    for (int index = 0; index < 80; ++index) {
        // Heights cycle through 6, 8 and so on up to 28 m, so neighbouring indices differ in
        // height as well as in number.
        const float height = 6.0f + static_cast<float>(index % 12) * 2.0f;
        const auto designs = BuildingDesign::ForPlot(Plot(26.0f, 15.0f, height), index);
        pairs += designs.size() == 2;
        for (const BuildingDesign& d : designs) {
            ++kinds[d.kind];
            walls.insert({d.wall.r, d.wall.g, d.wall.b});
            floors.insert(d.floors);
        }
    }
    // A kind that never came up reads as 0 from the map and fails here.
    for (BuildingKind k : {BuildingKind::Apartment, BuildingKind::Office, BuildingKind::Shop, BuildingKind::House})
        EXPECT_GE(kinds[k], 5) << "kind " << static_cast<int>(k);
    EXPECT_GE(walls.size(), 8u);
    EXPECT_GE(floors.size(), 5u);
    EXPECT_GT(pairs, 5) << "wide plots never split";
}

TEST(BuildingMesher, KeepsWithinThePlotAndLightsSomeWindowsAtNight) {
    // A shop on a tight setback: its awning must stop short of the pavement.
    for (BuildingKind kind : {BuildingKind::Apartment, BuildingKind::Office, BuildingKind::Shop, BuildingKind::House}) {
        SCOPED_TRACE(static_cast<int>(kind));
        BuildingDesign d;
        d.kind = kind;
        d.x0 = -10.0f;
        d.x1 = 10.0f;
        d.depth = 12.0f;
        d.setback = 1.5f;
        d.floors = 4;
        d.groundFloor = kind == BuildingKind::Shop ? 4.2f : 3.0f;
        MeshBatch day, night;
        // With the identity matrix the vertices stay in the plot's own coordinates, so the limits
        // below can be compared with the design directly. Fresh batches for each kind keep the lit
        // areas from adding up.
        BuildingMesher mesher(day, night, Mat4(1.0f), 0.08f);
        mesher.Paint(d);
        mesher.Forecourt(d, 0.15f);
        ASSERT_FALSE(day.empty());
        ASSERT_FALSE(night.empty()) << "no lit windows";
        for (const MeshBatch* batch : {&day, &night})
            for (const MeshVertex& v : batch->mesh().vertices) {
                ASSERT_LE(v.position.z, d.setback + 1e-3f) << "reaches onto the pavement";
                // The front wall side is towards positive z and the building runs back to -depth.
                // The extra 0.4 m here and in x leaves room for parts that stand out from the
                // walls.
                ASSERT_GE(v.position.z, -d.depth - 0.4f);
                ASSERT_GE(v.position.y, -0.08f - 1e-3f);
                ASSERT_LE(std::abs(v.position.x), 10.4f);
            }
        // Some of the facade glows, far from all of it.
        float lit = 0.0f;
        const MeshData& glow = night.mesh();
        for (std::size_t t = 0; t + 2 < glow.indices.size(); t += 3) {
            const Vec3 a = glow.vertices[glow.indices[t]].position, b = glow.vertices[glow.indices[t + 1]].position,
                       c = glow.vertices[glow.indices[t + 2]].position;
            // Half the length of the cross product is the triangle's area, whichever way it is
            // wound.
            lit += 0.5f * glm::length(glm::cross(b - a, c - a));
        }
        // Perimeter times wall height: here 2 * (20 + 12) = 64 square metres for each metre of
        // height, so the lit area must lie between 1.92 and 38.4 for each metre.
        const float facade = 2.0f * (d.width() + d.depth) * d.wallHeight();
        EXPECT_GT(lit, 0.03f * facade);
        EXPECT_LT(lit, 0.6f * facade);
    }
}

}  // namespace
}  // namespace busline::test
