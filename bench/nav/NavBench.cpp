// Navmesh build and load times, and crowd update cost through Crowd and through
// a bare dtCrowd on the same mesh.
#include <benchmark/benchmark.h>

#include <DetourCrowd.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "CityScene.h"
#include "nav/Crowd.h"
#include "nav/NavMeshBuilder.h"
#include "nav/NavMeshNative.h"

namespace busline {
namespace {

// Builds navigation meshes from the two synthetic maps and times what is done with them. The city
// serves the build, load and path benchmarks; the plaza serves its own build and the two crowd
// benchmarks, which share one mesh through PlazaMesh. Walkers deals both crowds the same starts
// and first goals for a given count, so their figures differ by the crowd code and not by the
// content. Meshes, agents and first goals are prepared before the timed loops, while handing out
// new goals is timed along with the update.
constexpr float kFrame = 1.0f / 60.0f;

void BM_BuildCity(benchmark::State& state) {
    const NavMeshInput city = bench::City();
    const NavMeshBuilder builder;
    // Kept outside the loop because the mesh dies at the end of each iteration, which also puts
    // its destruction into the measured time.
    int tiles = 0, polygons = 0;
    for (auto _ : state) {
        const NavMesh mesh = builder.Build(city);
        tiles = mesh.TileCount();
        polygons = mesh.PolygonCount();
    }
    state.counters["tiles"] = tiles;
    state.counters["polygons"] = polygons;
    state.counters["input_tris"] =
        static_cast<double>(city.Walkable().TriangleCount() + city.Obstacles().TriangleCount());
}
BENCHMARK(BM_BuildCity)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_BuildPlaza(benchmark::State& state) {
    const NavMeshInput plaza = bench::Plaza();
    const NavMeshBuilder builder;
    for (auto _ : state) benchmark::DoNotOptimize(builder.Build(plaza));
}
BENCHMARK(BM_BuildPlaza)->Unit(benchmark::kMillisecond);

void BM_LoadCityBake(benchmark::State& state) {
    // Built and serialised once before the loop, so only Deserialize is timed.
    const std::vector<std::byte> bake = NavMeshBuilder().Build(bench::City()).Serialize();
    for (auto _ : state) benchmark::DoNotOptimize(NavMesh::Deserialize(bake));
    state.counters["bake_kib"] = static_cast<double>(bake.size()) / 1024.0;
}
BENCHMARK(BM_LoadCityBake)->Unit(benchmark::kMillisecond);

void BM_FindPathAcrossCity(benchmark::State& state) {
    const NavMesh mesh = NavMeshBuilder().Build(bench::City());
    // Corner to corner along the pavements, around two junctions.
    const Vec3 from(20.0f, 0.15f, 327.5f), to(660.5f, 0.15f, 980.0f);
    // Both ends lie mid-pavement at kerb height: the road line at 333 less 4 m of half road and
    // 1.5 m of half pavement gives 327.5, and 666 less the same 5.5 gives 660.5. The path lives
    // outside the loop so that the last result can be checked and reported.
    NavPath path;
    for (auto _ : state) {
        path = mesh.FindPath(from, to);
        benchmark::DoNotOptimize(path.corners.data());
    }
    // A path that stops short would still give a plausible time, so it is turned into an error.
    if (path.status != NavPathStatus::Complete) state.SkipWithError("the city's pavements are not connected");
    state.counters["path_m"] = path.Length();
    state.counters["corners"] = static_cast<double>(path.corners.size());
}
BENCHMARK(BM_FindPathAcrossCity)->Unit(benchmark::kMicrosecond);

// Agents criss-cross the plaza; each gets a new goal when it is near its last.
struct Walkers {
    explicit Walkers(int count) {
        for (int i = 0; i < count; ++i) {
            starts.push_back(Next());
            goals.push_back(Next());
        }
    }
    // A linear congruential step on wrapping 32-bit arithmetic, taken once for x and once for z.
    // Bits 8 to 23 are scaled to -45..45, which keeps points 5 m inside the plaza's edge. The
    // first step from 12345 gives 87628868, whose middle bits are 14620, so x is about -24.9.
    Vec3 Next() {
        seed = seed * 1664525u + 1013904223u;
        const float x = static_cast<float>(seed >> 8 & 0xffff) / 65535.0f * 90.0f - 45.0f;
        seed = seed * 1664525u + 1013904223u;
        const float z = static_cast<float>(seed >> 8 & 0xffff) / 65535.0f * 90.0f - 45.0f;
        return {x, 0.0f, z};
    }
    // Set before the constructor body runs, so the calls to Next there already start from this
    // fixed value.
    uint32_t seed = 12345u;
    std::vector<Vec3> starts, goals;
};

const NavMesh& PlazaMesh() {
    static const NavMesh mesh = NavMeshBuilder().Build(bench::Plaza());
    return mesh;
}

void BM_CrowdUpdate(benchmark::State& state) {
    Walkers walkers(static_cast<int>(state.range(0)));
    Crowd crowd(PlazaMesh());
    std::vector<AgentId> ids;
    for (std::size_t i = 0; i < walkers.starts.size(); ++i) {
        ids.push_back(crowd.AddAgent(walkers.starts[i]));
        crowd.SetDestination(ids[i], walkers.goals[i]);
    }
    for (auto _ : state) {
        for (std::size_t i = 0; i < ids.size(); ++i) {
            // New goals keep the agents walking; otherwise later iterations would time a crowd
            // that has come to rest.
            if (crowd.HasArrived(ids[i])) {
                walkers.goals[i] = walkers.Next();
                crowd.SetDestination(ids[i], walkers.goals[i]);
            }
        }
        crowd.Update(kFrame);
    }
}
BENCHMARK(BM_CrowdUpdate)->Arg(10)->Arg(20)->Unit(benchmark::kMicrosecond);

void BM_BareDetourCrowdUpdate(benchmark::State& state) {
    Walkers walkers(static_cast<int>(state.range(0)));
    const NavMesh::Impl& native = NavMeshNative::Of(PlazaMesh());
    // Detour allocates the crowd with its own allocator, so it has to go back through dtFreeCrowd.
    std::unique_ptr<dtCrowd, decltype(&dtFreeCrowd)> crowd(dtAllocCrowd(), &dtFreeCrowd);
    crowd->init(128, 1.0f, native.mesh.get());
    dtCrowdAgentParams params{};
    params.radius = 0.35f;
    params.height = 1.8f;
    params.maxAcceleration = 8.0f;
    params.maxSpeed = 3.5f;
    // With a radius of 0.35 m this looks 4.2 m around for neighbours, and the next line gives 10.5
    // m for path optimisation.
    params.collisionQueryRange = params.radius * 12.0f;
    params.pathOptimizationRange = params.radius * 30.0f;
    params.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                         DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
    params.obstacleAvoidanceType = 3;
    params.separationWeight = 2.0f;
    const float extents[3] = {2.0f, 4.0f, 2.0f};
    // Snaps the goal to the nearest polygon within the half extents, because Detour wants a
    // polygon reference with the position. Passing &goal.x relies on x, y and z lying next to each
    // other as floats.
    auto request = [&](int idx, const Vec3& goal) {
        float nearest[3];
        dtPolyRef ref = 0;
        crowd->getNavMeshQuery()->findNearestPoly(&goal.x, extents, crowd->getFilter(0), &ref, nearest);
        crowd->requestMoveTarget(idx, ref, nearest);
    };
    std::vector<int> agents;
    for (std::size_t i = 0; i < walkers.starts.size(); ++i) {
        agents.push_back(crowd->addAgent(&walkers.starts[i].x, &params));
        request(agents.back(), walkers.goals[i]);
    }
    for (auto _ : state) {
        for (std::size_t i = 0; i < agents.size(); ++i) {
            const dtCrowdAgent* ag = crowd->getAgent(agents[i]);
            const float dx = ag->npos[0] - walkers.goals[i].x, dz = ag->npos[2] - walkers.goals[i].z;
            // Arrived means within 1 m on the ground plane; the squared distance spares a root.
            if (dx * dx + dz * dz < 1.0f) {
                walkers.goals[i] = walkers.Next();
                request(agents[i], walkers.goals[i]);
            }
        }
        crowd->update(kFrame, nullptr);
    }
}
BENCHMARK(BM_BareDetourCrowdUpdate)->Arg(10)->Arg(20)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace busline

BENCHMARK_MAIN();
