/*
 * Runs the shipped city in a real engine and checks what the game relies on: connected roads and
 * lanes, colliders, game-over volumes, routes, lane look-ups and a bus driving. The City tests
 * share one engine and one network, so a test that adds something to the world has to take it out
 * again. Most of them only ask the network or the world and leave both as they were. The
 * broken-map test at the end makes its own engine, because it needs a network that fails to build.
 */
#include <gtest/gtest.h>

#include <random>

#include "bodies/Colliders.h"
#include "bodies/Physics.h"
#include "bodies/Rigidbody.h"
#include "core/Engine.h"
#include "GameTypes.h"
#include "roads/RoadNetwork.h"
#include "roads/RoadProximity.h"
#include "roads/RoadsTypes.h"
#include "vehicle/CarController.h"

namespace busline::test {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// One engine with the shipped city, built once: generating it is the slow part.
class City : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        engine_ = std::make_unique<Engine>(EngineConfig{.assetsDir = BUSLINE_ASSETS_DIR, .echoLog = false});
        RegisterGameTypes(engine_->types());
        auto root = std::make_unique<GameObject>("City");
        network_ = &root->AddComponent<RoadNetwork>();
        // Set before Adopt, because the network loads its map on entering the world; the
        // broken-map test finds the load error in the log without a single tick.
        network_->map = "City";
        std::vector<std::unique_ptr<GameObject>> tree;
        tree.push_back(std::move(root));
        engine_->world().Adopt(std::move(tree));
        engine_->Tick(kFrame);
    }
    // The network belongs to the engine's world and goes with it, so network_ must not be used
    // after this.
    static void TearDownTestSuite() { engine_.reset(); }

    static std::unique_ptr<Engine> engine_;
    static RoadNetwork* network_;
};
std::unique_ptr<Engine> City::engine_;
RoadNetwork* City::network_ = nullptr;

TEST_F(City, LoadsAConnectedNetworkOfAtLeastFourKilometres) {
    ASSERT_TRUE(network_->built()) << network_->error();
    EXPECT_GE(network_->layout()->TotalLength(), 4000.0f);
    EXPECT_TRUE(network_->layout()->IsConnected());
    // Lanes run one way, so joined roads are not enough: each lane must also be reachable from
    // every other, or some routes would not exist.
    EXPECT_TRUE(network_->lanes()->StronglyConnected());
    EXPECT_GT(network_->checkpointCount(), 20);
    EXPECT_NE(engine_->world().Find("Checkpoint 1"), nullptr);
    EXPECT_FALSE(engine_->world().FindGameObjectsWithTag("OnRoad").empty());
    EXPECT_GT(engine_->world().FindGameObjectsWithTag("Road").size(), 10u);
}

TEST_F(City, RoadSurfaceHasNoLongThinTrianglesAndKerbsAreThick) {
    for (GameObject* tile : engine_->world().FindGameObjectsWithTag("Road")) {
        const auto* mesh = tile->GetComponent<MeshCollider>();
        ASSERT_NE(mesh, nullptr);
        for (std::size_t i = 0; i + 2 < mesh->indices.size(); i += 3) {
            const Vec3& a = mesh->vertices[static_cast<std::size_t>(mesh->indices[i])];
            const Vec3& b = mesh->vertices[static_cast<std::size_t>(mesh->indices[i + 1])];
            const Vec3& c = mesh->vertices[static_cast<std::size_t>(mesh->indices[i + 2])];
            const float longest = std::max({glm::distance(a, b), glm::distance(b, c), glm::distance(c, a)});
            const float shortest = std::min({glm::distance(a, b), glm::distance(b, c), glm::distance(c, a)});
            ASSERT_LT(longest, 10.0f);
            // The limit is a ratio, so it scales with the triangle: one with an 8 m longest edge
            // needs its shortest to be over 2 m.
            ASSERT_GT(shortest, longest / 4.0f) << "sliver in " << tile->name();
        }
    }
    GameObject* kerbs = engine_->world().Find("Kerbs");
    ASSERT_NE(kerbs, nullptr);
    ASSERT_FALSE(kerbs->transform().children().empty());
    for (Transform* kerb : kerbs->transform().children())
        ASSERT_GE(kerb->gameObject().GetComponent<BoxCollider>()->size.x, 0.3f);
}

TEST_F(City, RaysDownHitTheRoadOnItAndTheGroundOffTheMap) {
    // Asking the network for a lane point keeps the ray on asphalt without assuming where the
    // lanes lie. The ray starts 10 m up and is 50 m long, so it reaches 40 m below the road.
    const Vec3 onRoad = network_->NearestLanePoint({100.0f, 0.0f, 0.0f}).position;
    const auto road = Physics::Raycast(onRoad + Vec3(0, 10, 0), {0, -1, 0}, 50.0f);
    ASSERT_TRUE(road);
    EXPECT_EQ(road->collider->gameObject().tag(), "Road");
    EXPECT_NEAR(road->point.y, 0.0f, 0.01f);

    // The next test wants this same spot covered by a trigger box whose top is above 0.5, so the
    // ray has to pass through that trigger and report the ground beneath.
    const auto ground = Physics::Raycast({-700.0f, 10.0f, -300.0f}, {0, -1, 0}, 50.0f);
    ASSERT_TRUE(ground);
    EXPECT_EQ(ground->collider->gameObject().tag(), "Ground") << "plain ground; game-over ground is its own volumes";
    EXPECT_LT(ground->point.y, -0.3f);
}

TEST_F(City, GameOverGroundLiesWellOffTheStreetsAndTheBays) {
    const auto volumes = engine_->world().FindGameObjectsWithTag("GroundCol");
    ASSERT_FALSE(volumes.empty());
    EXPECT_LT(volumes.size(), 1500u) << "merged into boxes, not one per cell";
    const RoadProximity proximity(*network_->layout());
    const RoadMap& map = network_->layout()->map();
    // Clearances below are compared with this plus 4.9 m: with a pavement 3 m wide, a volume has
    // to stay more than 8.2 m away.
    const float streetEdge = map.pavementWidth + 0.3f;  // asphalt edge to the pavement's back
    bool farPointCovered = false;
    for (GameObject* volume : volumes) {
        const auto* box = volume->GetComponent<BoxCollider>();
        ASSERT_NE(box, nullptr);
        ASSERT_TRUE(box->isTrigger);
        // Reads the box as upright and unscaled, centred on its object, which is how the corners
        // below are worked out.
        const Vec3 c = volume->transform().position(), half = 0.5f * box->size;
        EXPECT_LT(c.y - half.y, -0.6f) << "reaches under the grass";
        EXPECT_GT(c.y + half.y, 0.5f) << "reaches the chassis";
        // Nine steps each way give 81 points per box, edges and corners included. A quarter is
        // exact in binary, so the loop does reach 1. Testing the centre alone would miss a wide
        // box whose side reaches a street.
        for (float u = -1.0f; u <= 1.0f; u += 0.25f)
            for (float v = -1.0f; v <= 1.0f; v += 0.25f) {
                const Vec3 p{c.x + u * half.x, 0.0f, c.z + v * half.z};
                ASSERT_GT(proximity.Clearance(p), streetEdge + 4.9f) << volume->name() << " at " << p.x << "," << p.z;
                for (const MapClearing& bay : map.clearings)
                    ASSERT_GT(glm::distance(Vec2(p.x, p.z), Vec2(bay.position.x, bay.position.z)), bay.radius + 4.9f) << volume->name();
            }
        farPointCovered |= std::abs(-700.0f - c.x) < half.x && std::abs(-300.0f - c.z) < half.z;
    }
    EXPECT_TRUE(farPointCovered) << "the open country off the map is game-over ground";
}

TEST_F(City, RoutesBetweenFarPointsFollowTheLanes) {
    const std::vector<std::pair<Vec3, Vec3>> trips = {
        {{-590, 0, 200}, {590, 0, 420}},   // across the city, through or round the roundabout
        {{0, 0, -200}, {-200, 0, 600}},    // from the harbour loop to the north avenue
        {{400, 0, 600}, {300, 0, 10}},     // against the frame's direction
    };
    for (const auto& [from, to] : trips) {
        const LaneRoute route = network_->Route(from, to);
        ASSERT_TRUE(route.found());
        // A route starts and ends on lanes, not at the points asked for, so its ends are compared
        // with the nearest lane points.
        EXPECT_LT(glm::distance(route.points.front(), network_->NearestLanePoint(from).position), 0.1f);
        EXPECT_LT(glm::distance(route.points.back(), network_->NearestLanePoint(to).position), 0.1f);
        // The ends move onto the lanes, which may bring them closer together than the points asked
        // for, hence the tenth of slack. The first trip is about 1200 m as the crow flies, so its
        // route must exceed 1080 m.
        EXPECT_GT(route.length, glm::distance(from, to) * 0.9f);
        ASSERT_EQ(route.curvature.size(), route.points.size());
        for (std::size_t i = 0; i < route.points.size(); ++i) {
            ASSERT_LT(network_->lanes()->DistanceToLanes(route.points[i]), 0.05f);
            if (i > 0) {
                // Being near a lane at each point would not show a jump from one lane to another;
                // the bound on the gap does.
                ASSERT_LT(glm::distance(route.points[i - 1], route.points[i]), 6.0f);
            }
        }
    }
}

// The index must give the scan's answers bit for bit, ties included (a lane's
// end is the next connector's start; a point halfway between two lanes).
TEST_F(City, NearestLanePointByTheIndexIsTheScansAnswer) {
    const LaneGraph& graph = *network_->lanes();
    std::mt19937 random(20261226);
    std::vector<Vec3> queries;
    std::uniform_real_distribution<float> x(-800.0f, 800.0f), z(-500.0f, 900.0f), y(-2.0f, 6.0f);
    // The fixed seed repeats the same queries from run to run, and the braces draw x, y and z in
    // that order.
    for (int i = 0; i < 3000; ++i) queries.push_back({x(random), y(random), z(random)});
    for (std::size_t l = 0; l < graph.lanes().size(); l += 7) {
        const auto& points = graph.lanes()[l].points;
        queries.push_back(points.front());
        queries.push_back(points.back());
        queries.push_back(points[points.size() / 2]);
        // Pairs the lane with a scattered but repeatable partner: lane 7 gives 222, taken modulo
        // the number of lanes.
        const std::size_t other = (l * 31 + 5) % graph.lanes().size();
        queries.push_back(0.5f * (points[points.size() / 2] + graph.lanes()[other].points.front()));
    }
    // Grid edges, just off the map, and far off it (answered by the scan).
    for (float v : {0.0f, 16.0f, 32.0f, -16.0f, 1e-4f}) queries.push_back({v, 0.0f, v});
    // Squaring 1e30 overflows a float, so the last query also covers distances whose squares are
    // not finite.
    for (const Vec3& far : {Vec3(3000, 0, 0), Vec3(-2500, 10, 4000), Vec3(0, 0, 1e6f), Vec3(1e30f, 0, 0)}) queries.push_back(far);
    const Vec3 headings[] = {{1, 0, 0}, {0, 0, -1}, {-0.6f, 0.3f, 0.8f}};
    int ties = 0;
    for (std::size_t i = 0; i < queries.size(); ++i) {
        const Vec3& q = queries[i];
        // An ASSERT inside a lambda leaves only the lambda, so the calls are wrapped in
        // ASSERT_NO_FATAL_FAILURE to end the test at the first mismatch.
        const auto same = [&](const LanePoint& indexed, const LanePoint& scanned, const char* what) {
            ASSERT_EQ(indexed.lane, scanned.lane) << what << " at " << q.x << "," << q.y << "," << q.z;
            ASSERT_EQ(indexed.distance, scanned.distance) << what;
            ASSERT_EQ(indexed.along, scanned.along) << what;
            ASSERT_EQ(indexed.position, scanned.position) << what;
            ASSERT_EQ(indexed.direction, scanned.direction) << what;
        };
        const LanePoint scanned = graph.NearestLanePointByScan(q);
        ASSERT_NO_FATAL_FAILURE(same(graph.NearestLanePoint(q), scanned, "nearest"));
        // Counts the queries lying exactly on a lane, as the lane ends pushed above do; without
        // enough of them the tie-breaking would go untested.
        ties += scanned.distance == 0.0f;
        const Vec3& heading = headings[i % 3];
        for (float reach : {4.0f, 12.0f}) {
            const auto indexed = graph.LanePointsNear(q, heading, reach), scanned = graph.LanePointsNearByScan(q, heading, reach);
            ASSERT_EQ(indexed.size(), scanned.size());
            // Compared place by place, so the order of the lanes has to match as well as the set.
            for (std::size_t k = 0; k < indexed.size(); ++k) ASSERT_NO_FATAL_FAILURE(same(indexed[k], scanned[k], "lanes near"));
        }
    }
    EXPECT_GT(ties, 100) << "lane ends on connector starts: equally near points on two lanes";
}

TEST_F(City, RouteCurvatureShowsTheBends) {
    // Along the south-west bend (radius 100 m) the curvature is about 1/100.
    const LaneRoute route = network_->Route({-600, 0, 250}, {-400, 0, 0});
    ASSERT_TRUE(route.found());
    float peak = 0.0f;
    for (float k : route.curvature) peak = std::max(peak, std::abs(k));
    // Bounds the tightest bend from both sides: 0.007 is a radius of about 143 m and 0.2 one of 5
    // m. A route with no bend fails the first, and a kink between points fails the second.
    EXPECT_GT(peak, 0.007f);
    EXPECT_LT(peak, 0.2f);
}

TEST_F(City, ABusDrivenAlongAStraightStaysOnTheRoad) {
    // South Avenue runs along z = 0 to +X; its eastbound lanes are at z < 0.
    const LanePoint start = network_->NearestLanePoint({-200.0f, 0.0f, -3.0f});
    // The bus is turned towards +X by hand below, so a lane running the other way would make the
    // rest of the test meaningless.
    ASSERT_GT(start.direction.x, 0.99f);
    auto owned = std::make_unique<GameObject>("bus");
    GameObject& bus = *owned;
    bus.transform().setPosition(start.position);
    // A quarter turn about the up axis takes +Z to +X, the direction of the lane.
    bus.transform().setRotation(glm::angleAxis(glm::half_pi<float>(), kUp));
    bus.AddComponent<Rigidbody>().mass = 12000.0f;
    auto& car = bus.AddComponent<CarController>();
    car.model.name = "CityBus";
    car.model.asset = VehicleModelAsset::LoadAsset(engine_->assets(), "CityBus");
    std::vector<std::unique_ptr<GameObject>> tree;
    tree.push_back(std::move(owned));
    engine_->world().Adopt(std::move(tree));
    ASSERT_TRUE(car.inWorld());
    // Half a second without throttle lets the bus settle on its wheels before the drive is judged.
    for (int i = 0; i < 30; ++i) engine_->Tick(kFrame);
    car.controls.throttle = 0.6f;
    // Twelve seconds of driving, checked on each frame so that a brief hop or swerve fails too. No
    // steering is given, so the bus has to hold its lane within a metre by itself.
    for (int i = 0; i < 60 * 12; ++i) {
        engine_->Tick(kFrame);
        const Vec3 p = bus.transform().position();
        ASSERT_NEAR(p.y, 0.0f, 0.3f) << "left the road surface at x = " << p.x;
        ASSERT_NEAR(p.z, start.position.z, 1.0f);
    }
    // 60 m in 12 s is an average of 5 m/s, enough to show that the throttle really moves the bus.
    EXPECT_GT(bus.transform().position().x, start.position.x + 60.0f);
    // The engine is shared by the suite, so the bus must not stay on the road for later tests.
    engine_->world().DestroyImmediate(bus);
}

TEST(RoadNetwork, ABrokenMapLogsTheErrorAndBuildsNothing) {
    Engine engine({.assetsDir = BUSLINE_ASSETS_DIR, .echoLog = false});
    RegisterRoadsTypes(engine.types());
    auto owned = std::make_unique<GameObject>("City");
    auto& network = owned->AddComponent<RoadNetwork>();
    network.map = "NoSuchMap";
    std::vector<std::unique_ptr<GameObject>> tree;
    tree.push_back(std::move(owned));
    engine.world().Adopt(std::move(tree));
    EXPECT_FALSE(network.built());
    EXPECT_TRUE(engine.log().Contains("NoSuchMap.json"));
    // A network that failed to build must still answer a route request, with a route that is not
    // found.
    EXPECT_FALSE(network.Route({0, 0, 0}, {1, 0, 1}).found());
    EXPECT_EQ(engine.world().FindWithTag("Road"), nullptr);
}

}  // namespace
}  // namespace busline::test
