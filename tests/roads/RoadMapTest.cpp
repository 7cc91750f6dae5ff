/*
 * Follows a map from JSON to lanes: RoadMapLoader::Parse checks the document and throws LoadError
 * on a bad value, RoadLayout is built from the parsed map, and LaneGraph from the layout. Most
 * tests start from a fresh SmallMap and change one part of it, so a failure points at that part.
 * Malformed input is judged by its message, which must name the file and the place in the JSON.
 * Arcs are tested directly on Centreline, and one test goes through real files to cover loading by
 * name.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/AssetDatabase.h"
#include "core/LoadContext.h"
#include "roads/LaneGraph.h"
#include "roads/RoadLayout.h"
#include "roads/RoadMapLoader.h"

namespace busline::test {
namespace {

// Two nodes joined by one straight two-lane road, to break one thing at a time.
Json SmallMap() {
    // The road runs 100 m along +Z, so its right side is +X. The distances used by the tests
    // below, such as a driveway from 20 to 60, are measured along it from node a.
    return Json::parse(R"({
        "name": "Small",
        "nodes": [{"id": "a", "position": [0, 0, 0]}, {"id": "b", "position": [0, 0, 100]}],
        "roads": [{"id": "r", "from": "a", "to": "b", "lanes": 2, "laneWidth": 3.5}],
        "plots": [{"road": "r", "side": "left", "at": 50}],
        "driveways": [{"road": "r", "side": "right", "from": 20, "to": 60}]
    })");
}

struct BrokenCase {
    const char* what;
    const char* pointer;  // JSON pointer to replace
    Json value;
    // Kept apart from the pointer because the error may lie deeper than the value replaced: a bad
    // control point is reported at /roads/0/control/0, though the whole control list was swapped.
    const char* expectedPath;
};

TEST(RoadMapLoader, MalformedMapsNameTheFileAndTheJsonPath) {
    const std::vector<BrokenCase> cases = {
        {"unknown node", "/roads/0/to", "nowhere", "/roads/0/to"},
        {"wrong type", "/roads/0/lanes", "four", "/roads/0/lanes"},
        {"too many lanes", "/roads/0/lanes", 12, "/roads/0/lanes"},
        {"two-way single lane", "/roads/0/lanes", 1, "/roads/0/lanes"},
        {"narrow lane", "/roads/0/laneWidth", 1.0, "/roads/0/laneWidth"},
        {"loop on itself", "/roads/0/to", "a", "/roads/0/to"},
        {"duplicate node", "/nodes/1/id", "a", "/nodes/1/id"},
        {"arc too tight", "/roads/0/arcRadius", 10.0, "/roads/0/arcRadius"},
        {"unknown field", "/roads/0/colour", "red", "/roads/0/colour"},
        {"plot on unknown road", "/plots/0/road", "q", "/plots/0/road"},
        {"plot side", "/plots/0/side", "up", "/plots/0/side"},
        {"plot beyond the road", "/plots/0/at", 250.0, "/plots/0/at"},
        {"position not a vector", "/nodes/0/position", "here", "/nodes/0/position"},
        {"clearing without room", "/clearings/0/radius", -5.0, "/clearings/0/radius"},
        {"driveway on unknown road", "/driveways/0/road", "q", "/driveways/0/road"},
        {"driveway side", "/driveways/0/side", "middle", "/driveways/0/side"},
        {"driveway before the road", "/driveways/0/from", -5.0, "/driveways/0/from"},
        {"driveway ending where it starts", "/driveways/0/to", 20.0, "/driveways/0/to"},
        {"driveway past the road's end", "/driveways/0/to", 120.0, "/driveways/0/to"},
        // Values no city has, that would eat the memory or time of the build.
        {"node at 2^31", "/nodes/1/position", Json::array({0, 0, 2147483648.0}), "/nodes/1/position"},
        {"node in orbit", "/nodes/1/position", Json::array({0, 1e4, 100}), "/nodes/1/position"},
        {"beyond a float", "/nodes/1/position", Json::array({0, 0, 1e300}), "/nodes/1/position"},
        {"pavement 100 km wide", "/pavementWidth", 1e5, "/pavementWidth"},
        {"plot a million km high", "/plots/0/height", 1e9, "/plots/0/height"},
        {"plot wider than the world", "/plots/0/width", 1e30, "/plots/0/width"},
        {"setback of a kilometre", "/plots/0/setback", 1e3, "/plots/0/setback"},
        {"a checkpoint every millimetre", "/checkpointSpacing", 0.001, "/checkpointSpacing"},
        {"ground to the horizon", "/groundMargin", 1e7, "/groundMargin"},
        {"ground drop down a well", "/groundDrop", -3.0, "/groundDrop"},
        {"control point far away", "/roads/0/control", Json::array({Json::array({0, 0, 1e6})}), "/roads/0/control/0"},
        {"arc wider than a country", "/roads/0/arcRadius", 1e8, "/roads/0/arcRadius"},
        {"clearing a county", "/clearings/0/radius", 1e6, "/clearings/0/radius"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Json doc = SmallMap();
        // Indexing by pointer creates what is not there. That is how the unknown field gets in,
        // and how /clearings/0/radius makes a clearing holding nothing but a radius, in a map that
        // has none.
        doc[Json::json_pointer(c.pointer)] = c.value;
        try {
            RoadMapLoader::Parse(doc, "maps/Small.json");
            // Reached only when Parse did not throw, so a case that is wrongly accepted fails
            // instead of passing unnoticed.
            ADD_FAILURE() << "accepted";
        } catch (const LoadError& e) {
            const std::string message = e.what();
            EXPECT_NE(message.find("maps/Small.json"), std::string::npos) << message;
            EXPECT_NE(message.find(c.expectedPath), std::string::npos) << message;
        }
    }
}

// Each bound alone is not enough: many long roads, many nodes or many towers must be refused too.
TEST(RoadMapLoader, CountsAndTotalRoadLengthAreBounded) {
    // Forty roads of 4900 m make 196 km, while every coordinate stays within 2450 m of the origin,
    // so it is the total that has to be refused and not a single road or node.
    Json longRoads = SmallMap();
    longRoads["nodes"] = Json::array();
    longRoads["roads"] = Json::array();
    longRoads["plots"] = Json::array();
    for (int i = 0; i < 40; ++i) {
        const std::string id = std::to_string(i);
        longRoads["nodes"].push_back({{"id", "w" + id}, {"position", {-2450, 0, -2450 + 120 * i}}});
        longRoads["nodes"].push_back({{"id", "e" + id}, {"position", {2450, 0, -2450 + 120 * i}}});
        longRoads["roads"].push_back({{"id", "r" + id}, {"from", "w" + id}, {"to", "e" + id}});
    }
    Json manyNodes = SmallMap();
    // Spreads the nodes over five rows of a thousand, so each has its own id and position and only
    // their number is at fault.
    for (int i = 0; i < 5000; ++i) manyNodes["nodes"].push_back({{"id", "n" + std::to_string(i)}, {"position", {i % 1000, 0, i / 1000}}});
    Json towers = SmallMap();
    // Each tower is 200 by 200 by 1000 m, or 40 million cubic metres, and twenty of them stand on
    // the same stretch of one short road.
    for (int i = 0; i < 20; ++i) towers["plots"].push_back({{"road", "r"}, {"at", 50}, {"width", 200}, {"depth", 200}, {"height", 1000}});
    for (const auto& [doc, path] :
         {std::pair{longRoads, "/roads"}, std::pair{manyNodes, "/nodes"}, std::pair{towers, "/plots"}}) {
        try {
            RoadMapLoader::Parse(doc, "maps/Big.json");
            ADD_FAILURE() << path << " accepted";
        } catch (const LoadError& e) {
            // The colon straight after the path matters: it shows that the list as a whole was
            // refused, where an error in one entry would go on with an index such as /roads/0.
            EXPECT_NE(std::string(e.what()).find(std::string("maps/Big.json: ") + path + ":"), std::string::npos) << e.what();
        }
    }
}

TEST(RoadMapLoader, MissingAndUnparsableFilesNameTheFile) {
    const auto dir = std::filesystem::temp_directory_path() / "busline_roads_maps";
    std::filesystem::create_directories(dir / "maps");
    { std::ofstream(dir / "maps" / "Broken.json") << "{\"nodes\": [ {\"id\": "; }
    // The stream above is a temporary, closed at the end of its statement, so the cut-off text is
    // on disk before Load reads it. Absent.json is not written here, which gives the missing file.
    AssetDatabase assets(dir);
    for (const char* name : {"Broken", "Absent"}) {
        try {
            RoadMapLoader::Load(assets, name);
            ADD_FAILURE() << name << " accepted";
        } catch (const LoadError& e) {
            EXPECT_NE(std::string(e.what()).find(std::string(name) + ".json"), std::string::npos) << e.what();
        }
    }
}

TEST(RoadLayout, DrivewaysTakeTheirStretchOutOfOneSidesKerb) {
    using Stretches = std::vector<std::pair<float, float>>;
    struct Case {
        const char* what;
        Json driveways;
        Stretches right, left;
    };
    const Stretches whole{{0.0f, 100.0f}};
    const std::vector<Case> cases = {
        {"none", Json::array(), whole, whole},
        {"one on the right", Json::parse(R"([{"road": "r", "side": "right", "from": 20, "to": 60}])"), {{0.0f, 20.0f}, {60.0f, 100.0f}}, whole},
        {"one on the left", Json::parse(R"([{"road": "r", "side": "left", "from": 20, "to": 60}])"), whole, {{0.0f, 20.0f}, {60.0f, 100.0f}}},
        {"two overlapping, given out of order",
         Json::parse(R"([{"road": "r", "side": "right", "from": 50, "to": 70}, {"road": "r", "side": "right", "from": 10, "to": 55}])"),
         {{0.0f, 10.0f}, {70.0f, 100.0f}}, whole},
        {"up to the road's end", Json::parse(R"([{"road": "r", "side": "right", "from": 80, "to": 100}])"), {{0.0f, 80.0f}}, whole},
        {"the whole side", Json::parse(R"([{"road": "r", "side": "right", "from": 0, "to": 100}])"), {}, whole},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Json doc = SmallMap();
        doc["driveways"] = c.driveways;
        const RoadLayout layout(RoadMapLoader::Parse(doc, "Small.json"));
        // The second argument picks the side, 1 for right and -1 for left. Overlapping driveways
        // count as one: 50 to 70 and 10 to 55 take out 10 to 70, leaving 0 to 10 and 70 to 100. A
        // driveway that reaches an end leaves no empty stretch there. The comparison is exact, so
        // the last stretch has to end at 100 precisely.
        EXPECT_EQ(layout.KerbedStretches(0, 1.0f), c.right);
        EXPECT_EQ(layout.KerbedStretches(0, -1.0f), c.left);
    }
}

TEST(RoadMapLoader, SmallMapGivesLanesOnEachSide) {
    const RoadLayout layout(RoadMapLoader::Parse(SmallMap(), "Small.json"));
    EXPECT_NEAR(layout.TotalLength(), 100.0f, 0.01f);
    const LaneGraph graph(layout);
    // Dead ends turn round, so both lanes are one loop.
    EXPECT_TRUE(graph.StronglyConnected());
    // Right-hand traffic: going a -> b (+Z, whose right is +X) uses the +X lane.
    const LanePoint p = graph.NearestLanePoint({1.0f, 0.0f, 50.0f});
    // Two lanes of 3.5 m meet at the centreline, so the middle of each is 1.75 m from it.
    EXPECT_NEAR(p.position.x, 1.75f, 0.01f);
    EXPECT_GT(p.direction.z, 0.99f);
    // The same distance on the other side must find the lane running back, towards -Z.
    const LanePoint q = graph.NearestLanePoint({-1.0f, 0.0f, 50.0f});
    EXPECT_NEAR(q.position.x, -1.75f, 0.01f);
    EXPECT_LT(q.direction.z, -0.99f);
}

TEST(LaneGraph, TheLanesNearABusAreThoseRunningTheWayItFaces) {
    const RoadLayout layout(RoadMapLoader::Parse(SmallMap(), "Small.json"));
    const LaneGraph graph(layout);
    // Lanes at x = +1.75 (to +Z) and x = -1.75 (to -Z).
    struct Case {
        const char* what;
        Vec3 position, heading;
        float reach;
        std::vector<float> laneXs;  // nearest first
    };
    const Case cases[] = {
        {"on its own lane", {1.5f, 0, 50}, {0, 0, 1}, 10.0f, {1.75f}},
        {"overtaking in the oncoming lane", {-2.0f, 0, 50}, {0.3f, 0, 1}, 10.0f, {1.75f}},
        {"turned round", {1.5f, 0, 50}, {0, 0, -1}, 10.0f, {-1.75f}},
        {"no lane its way within reach", {-2.0f, 0, 50}, {0, 0, 1}, 2.0f, {}},
        {"across the road", {-1.0f, 0, 50}, {1, 0, 0}, 10.0f, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Direction comes before distance. Overtaking at x = -2, the bus is 0.25 m from the
        // oncoming lane, yet the answer is its own lane 3.75 m away; with a reach of 2 that is too
        // far and nothing is found. A heading straight across has a zero dot with both lanes, and
        // zero does not count as the same way.
        const std::vector<LanePoint> near = graph.LanePointsNear(c.position, c.heading, c.reach);
        ASSERT_EQ(near.size(), c.laneXs.size());
        for (std::size_t i = 0; i < near.size(); ++i) {
            EXPECT_NEAR(near[i].position.x, c.laneXs[i], 0.01f);
            EXPECT_GT(glm::dot(near[i].direction, c.heading), 0.0f);
        }
    }
}

TEST(LaneGraph, APointLookedUpFromAKeptSegmentIsThePointAtItsDistance) {
    Json map = SmallMap();
    // The ends are 100 m apart, so an arc between them needs a radius of at least 50. 80 fits,
    // where the 10 of the malformed case cannot.
    map["roads"][0]["arcRadius"] = 80.0;  // a bend: many segments
    const RoadLayout layout(RoadMapLoader::Parse(map, "Small.json"));
    const LaneGraph graph(layout);
    const int lane = 0;
    const float length = graph.lanes()[lane].length();
    ASSERT_GT(graph.lanes()[lane].points.size(), 4u);
    struct Case {
        const char* what;
        std::vector<float> alongs;  // looked up in turn, the segment kept between them
    };
    std::vector<float> forward, backward;
    // Starts before the lane and runs past its end, so both look-ups must also agree on distances
    // outside the lane.
    for (float s = -1.0f; s <= length + 1.0f; s += 0.37f) forward.push_back(s);
    backward.assign(forward.rbegin(), forward.rend());
    const Case cases[] = {
        {"driving on", forward},
        {"backing", backward},
        {"jumping about", {length, 0.0f, 0.5f * length, -5.0f, length + 5.0f, 0.25f * length, 0.75f * length}},
        {"on the lane's points", {graph.lanes()[lane].distances[1], graph.lanes()[lane].distances[2], 0.0f, length}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The starting segment is only a hint and must not change the answer, whether it is right,
        // ahead of the point or as high as 1000.
        for (std::size_t start : {std::size_t{0}, std::size_t{3}, std::size_t{1000}}) {
            // Declared outside the inner loop so that each look-up begins with the segment left by
            // the one before; a new one each time would test only the starting values.
            std::size_t segment = start;
            for (float along : c.alongs) {
                const Vec3 kept = graph.PointAt(lane, along, segment), searched = graph.PointAt(lane, along);
                // Compared exactly, so the kept segment has to lead to the same arithmetic as the
                // search, also where a distance falls on a point shared by two segments.
                EXPECT_EQ(kept, searched) << "at " << along << " from segment " << start;
            }
        }
    }
}

TEST(Centreline, ArcsBendTheWayTheirRadiusSaysAndKeepTheirRadius) {
    const Vec3 a{0, 0, 0}, b{100, 0, 100};
    // Going from a to b, the centre (100, 0, 0) is on the right, so a positive radius bends right;
    // the negative one mirrors it about the chord.
    const Centreline right = Centreline::Arc(a, b, 100.0f);
    const Centreline left = Centreline::Arc(a, b, -100.0f);
    // Quarter circles of radius 100 about (100,0,0) and (0,0,100).
    for (const Vec3& p : right.points()) EXPECT_NEAR(glm::distance(p, Vec3(100, 0, 0)), 100.0f, 0.05f);
    for (const Vec3& p : left.points()) EXPECT_NEAR(glm::distance(p, Vec3(0, 0, 100)), 100.0f, 0.05f);
    // A quarter of the circle is about 157.1 m. The long way round has the same radius but is
    // about 471 m, so the length tells the two apart.
    EXPECT_NEAR(right.length(), glm::half_pi<float>() * 100.0f, 0.1f);
    // Even spacing no longer than the step.
    for (std::size_t i = 1; i < right.points().size(); ++i)
        EXPECT_LE(glm::distance(right.points()[i - 1], right.points()[i]), Centreline::kDefaultStep + 0.01f);
}

}  // namespace
}  // namespace busline::test
