/*
 * Builds small cities from fixture layouts and checks the road paint in the meshes that would be
 * drawn, not in the layout data. DrawnCity runs the builder and finds the road meshes in the
 * store; Painted then asks whether a ground point lies in a white marking triangle. The tests
 * sample points along and across the roads and compare how much is painted with what each kind of
 * line should give. Distances are in metres, measured from the road's middle line or outwards from
 * a junction's edge.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CityGeometry.h"
#include "FixtureMaps.h"
#include "core/Engine.h"
#include "render/MeshRenderer.h"
#include "render/MeshStore.h"
#include "roads/CityBuilder.h"
#include "roads/RoadMarkings.h"

namespace busline::test {
namespace {

// Paint has no label in the mesh, so it is told from other geometry by two signs together: a
// height within 4 mm of the marking lift, and a white tint.
bool IsMarking(const MeshVertex& v) {
    return std::abs(v.position.y - RoadMarkings::kLift) < 0.004f && glm::distance(v.tint, RoadMarkings::kWhite) < 1e-3f;
}

// Widths of the painted runs met walking from `from` to `to`.
template <class PaintedAt>
std::vector<float> PaintedRuns(const Vec3& from, const Vec3& to, PaintedAt&& painted) {
    // Widths are counted in samples, so they are good to about one step: a stripe 0.5 m wide gives
    // about ten hits. A run cut off by either end of the walk is reported with the part that was
    // met.
    constexpr float kStep = 0.05f;
    const float length = glm::distance(from, to);
    std::vector<float> runs;
    bool inside = false;
    for (float d = 0.0f; d <= length; d += kStep) {
        const bool now = painted(glm::mix(from, to, d / length));
        // A new run is opened before its first step is added, so back() has an element to add to.
        if (now && !inside) runs.push_back(0.0f);
        if (now) runs.back() += kStep;
        inside = now;
    }
    return runs;
}

// A city built straight from a layout, its drawn meshes read back from the store.
struct DrawnCity {
    // Declaration order matters: the engine is built first, for the constructor to use its store,
    // and destroyed last, after the objects and the root.
    Engine engine{{.echoLog = false}};
    GameObject root{"City"};
    std::vector<std::unique_ptr<GameObject>> objects;

    explicit DrawnCity(const RoadLayout& layout) {
        objects = CityBuilder(layout, root.transform(), MeshStore::Of(engine), "test/").Build();
    }
    // The meshes drawn by objects whose names start with `prefix`.
    std::vector<const MeshData*> Meshes(const std::string& prefix) const {
        // The pointers lead into the store's entries and are for use while this city lives.
        // Objects without a renderer, or whose mesh the store doesn't know, are passed over.
        std::vector<const MeshData*> out;
        for (const auto& o : objects)
            if (o->name().rfind(prefix, 0) == 0)
                if (const auto* r = o->GetComponent<MeshRenderer>())
                    if (const auto* e = engine.system<MeshStore>()->Find(r->mesh)) out.push_back(&e->mesh);
        return out;
    }
    // Tests the triangles of the road meshes one after another until one matches, so a call that
    // finds no paint costs a full scan.
    bool Painted(const Vec3& p) const {
        for (const MeshData* m : Meshes("Road ")) {
            for (std::size_t t = 0; t + 2 < m->indices.size(); t += 3) {
                const MeshVertex &a = m->vertices[m->indices[t]], &b = m->vertices[m->indices[t + 1]],
                                 &c = m->vertices[m->indices[t + 2]];
                // All three corners must be paint; otherwise the asphalt triangle under the point
                // would count as well.
                if (IsMarking(a) && IsMarking(b) && IsMarking(c) && Inside(p, a.position, b.position, c.position)) return true;
            }
        }
        return false;
    }
};

// ---- Fixture maps ------------------------------------------------------------

TEST(CityDrawing, MarkingsLieOnTheAsphaltAndJunctionSquaresStayBare) {
    for (const auto& [name, layout] : {std::pair{"crossroads", Crossroads()}, std::pair{"roundabout", Roundabout()}}) {
        SCOPED_TRACE(name);
        const DrawnCity city(layout);
        const Asphalt asphalt(layout);
        // Counted so that the test can't pass just because no vertex was recognised as a marking.
        int markings = 0;
        for (const MeshData* m : city.Meshes("Road "))
            for (const MeshVertex& v : m->vertices)
                if (IsMarking(v)) {
                    ++markings;
                    ASSERT_TRUE(asphalt.Contains(v.position, -0.01f)) << "paint off the road at " << v.position.x << ", "
                                                                         << v.position.z;
                }
        EXPECT_GT(markings, 200);
    }
    const DrawnCity city(Crossroads());
    // The centre of the square and four points 3 m out from it along both axes.
    for (const Vec3& p : {Vec3(0, 0, 0), Vec3(3, 0, 3), Vec3(-3, 0, 3), Vec3(3, 0, -3), Vec3(-3, 0, -3)})
        EXPECT_FALSE(city.Painted(p)) << "junction square painted at " << p.x << ", " << p.z;
}

TEST(CityDrawing, RoadsCarryEdgeLaneAndCentreLines) {
    const RoadLayout layout = Crossroads();
    const DrawnCity city(layout);
    struct LineCase {
        const char* what;
        int road;
        // Positive offsets lie to the right of the road's direction and negative ones to the left.
        float offset;
        float minShare, maxShare;  // of samples painted along the road's middle
    };
    // Road 0 of the crossroads serves as the avenue and road 2 as the street.
    const float avenue = layout.roads()[0].halfWidth, street = layout.roads()[2].halfWidth;
    // Solid lines ask for a share of at least 0.99, bare asphalt for exactly 0, and dashed lines
    // for a range between, since the dashes may start anywhere relative to the samples.
    const LineCase cases[] = {
        {"avenue edge", 0, avenue - RoadMarkings::kEdgeInset, 0.99f, 1.0f},
        {"avenue far edge", 0, -avenue + RoadMarkings::kEdgeInset, 0.99f, 1.0f},
        {"avenue double centre line", 0, 0.12f, 0.99f, 1.0f},
        {"between the centre lines", 0, 0.0f, 0.0f, 0.0f},
        {"avenue lane line", 0, 3.5f, 0.2f, 0.45f},
        {"avenue lane middle", 0, 1.75f, 0.0f, 0.0f},
        {"street centre", 2, 0.0f, 0.25f, 0.5f},
        {"street lane middle", 2, -1.75f, 0.0f, 0.0f},
        {"street edge", 2, street - RoadMarkings::kEdgeInset, 0.99f, 1.0f},
    };
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.what);
        const LaidRoad& road = layout.roads()[static_cast<std::size_t>(c.road)];
        int painted = 0, samples = 0;
        // 90 m in steps of 0.25 m gives 360 samples, so the avenue's lane line passes with 72 to
        // 162 of them painted.
        for (float s = 60.0f; s < 150.0f; s += 0.25f, ++samples)
            painted += city.Painted(road.line.PointAt(s) + road.line.RightAt(s) * c.offset);
        const float share = static_cast<float>(painted) / static_cast<float>(samples);
        EXPECT_GE(share, c.minShare);
        EXPECT_LE(share, c.maxShare);
    }
}

TEST(CityDrawing, JunctionApproachesHaveAZebraAndAStopLineForArrivingTraffic) {
    const RoadLayout layout = Crossroads();
    const DrawnCity city(layout);
    for (const RoadEnd& arm : layout.EndsAt(layout.NodeIndex("c"))) {
        SCOPED_TRACE(layout.map().roads[static_cast<std::size_t>(arm.road)].id);
        const float half = layout.roads()[static_cast<std::size_t>(arm.road)].halfWidth;
        // Turns a distance out from the junction and an offset to the right, seen looking
        // outwards, into a world point.
        auto at = [&](float out, float right) { return arm.point + arm.outward * out + arm.right * right; };
        // Traffic arriving drives on the arm's left, seen from the junction.
        for (float o : {-0.5f, -0.5f * half, -(half - 0.5f)})
            EXPECT_TRUE(city.Painted(at(4.6f, o))) << "no stop line at " << o;
        // At the same distance out, but on the right-hand side where traffic leaves.
        EXPECT_FALSE(city.Painted(at(4.6f, 0.5f * half + 0.9f))) << "stop line across the leaving lanes";
        // Zebra stripes about half a metre wide, side by side across the whole width.
        const auto stripes = PaintedRuns(at(2.1f, -half), at(2.1f, half), [&](const Vec3& p) { return city.Painted(p); });
        // Stripes and gaps of half a metre give about one stripe a metre, with two spared for the
        // ends: a half width of 7 m asks for at least 12.
        EXPECT_GE(stripes.size(), static_cast<std::size_t>(2.0f * half - 2.0f));
        for (float w : stripes) EXPECT_NEAR(w, 0.5f, 0.15f);
    }
}

TEST(CityDrawing, RoundaboutEntriesGiveWayAndTheRingHasNoStopLines) {
    const RoadLayout layout = Roundabout();
    const DrawnCity city(layout);
    const int west = layout.NodeIndex("rw");
    for (const RoadEnd& arm : layout.EndsAt(west)) {
        const MapRoad& road = layout.map().roads[static_cast<std::size_t>(arm.road)];
        SCOPED_TRACE(road.id);
        const LaidRoad& laid = layout.roads()[static_cast<std::size_t>(arm.road)];
        // Follows the road's own line, because the ring bends away from a straight extension. A
        // road that ends at this node is walked backwards, so out is subtracted and the side is
        // flipped: with its edge at 80, a point 2 m out lies at 78.
        auto at = [&](float out, float right) {
            const float s = arm.atStart ? arm.edge + out : arm.edge - out;
            return laid.line.PointAt(s) + laid.line.RightAt(s) * (arm.atStart ? right : -right);
        };
        int painted = 0, samples = 0;
        // Samples the arriving side, which has negative offsets, 0.75 m out and 0.3 m clear of
        // both the road's edge and its middle.
        for (float o = -laid.halfWidth + 0.3f; o < -0.3f; o += 0.1f, ++samples) painted += city.Painted(at(0.75f, o));
        // One-way roads here are pieces of the ring; the others are approaches that must give way
        // to it.
        if (road.oneWay) {
            // The ring itself: nothing painted across its lanes near the junction.
            for (float out = 0.3f; out < 10.0f; out += 0.5f)
                for (float o : {-1.75f, 1.75f}) EXPECT_FALSE(city.Painted(at(out, o))) << out << " m from the junction";
        } else {
            // Broken across the arriving lane: dashes with gaps, not a solid stop line.
            EXPECT_GT(painted, samples / 3);
            EXPECT_LT(painted, samples);
            // The crossing is looked for farther out than the 2.1 m used at the crossroads,
            // leaving room for the give-way line.
            const auto zebra = PaintedRuns(at(7.5f, -laid.halfWidth), at(7.5f, laid.halfWidth),
                                           [&](const Vec3& p) { return city.Painted(p); });
            EXPECT_GE(zebra.size(), 5u) << "no zebra behind the give-way line";
            // 4.6 m is where the crossroads test finds its stop lines.
            EXPECT_FALSE(city.Painted(at(4.6f, -1.75f))) << "a stop line as well";
        }
    }
}

}  // namespace
}  // namespace busline::test
