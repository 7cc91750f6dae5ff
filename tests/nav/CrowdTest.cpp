/*
 * Steps a Crowd in fixed frames of a sixtieth of a second and checks what its agents do: steering,
 * arrival, warping, stopping, turning and limits. The fixture shares one wall-scene mesh between
 * tests, while every test makes its own Crowd, so agents don't carry over. The usual sequence is
 * to add an agent, set its destination and then call Update, since the path search and the
 * movement happen there. Several tests first assert that the agent really moved or was really
 * pushed, so that a later check for stillness cannot pass by accident.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "NavTestScenes.h"
#include "nav/Crowd.h"

namespace busline {
namespace {

// Simulated time, not wall-clock time, so results don't depend on how fast the machine runs.
constexpr float kFrame = 1.0f / 60.0f;

// The mesh is built once for the suite and handed out as a const reference. A Crowd is constructed
// from that reference in each test, so the mesh has to outlive those local crowds; it is deleted
// only after the last test of the suite.
class CrowdTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { mesh_ = new NavMesh(test::BuildWallScene()); }
    static void TearDownTestSuite() {
        delete mesh_;
        mesh_ = nullptr;
    }
    static const NavMesh& Mesh() { return *mesh_; }

    // The cast truncates, so rounding in the division can drop the last frame. Use this for
    // approximate durations, not where an exact frame count matters.
    void Run(Crowd& crowd, float seconds) {
        for (int i = 0; i < static_cast<int>(seconds / kFrame); ++i) crowd.Update(kFrame);
    }

    // Frames until arrival, or -1.
    int RunUntilArrived(Crowd& crowd, AgentId id, float limitSeconds) {
        // Arrival is checked after each Update, so the smallest success value is 1 and callers can
        // test for a result above 0. An agent that had already arrived still costs one frame.
        for (int i = 0; i < static_cast<int>(limitSeconds / kFrame); ++i) {
            crowd.Update(kFrame);
            if (crowd.HasArrived(id)) return i + 1;
        }
        return -1;
    }

private:
    static inline NavMesh* mesh_ = nullptr;
};

float Speed(const Crowd& crowd, AgentId id) { return glm::length(crowd.Velocity(id)); }

// The wall lies across the straight line from start to goal, so the agent must detour through the
// gap. The three stopping distances cover walking right up to the goal, stopping just short and
// stopping well short.
TEST_F(CrowdTest, WalksAroundTheWallAndStopsWithinStoppingDistance) {
    const Vec3 start(0.0f, 0.0f, -5.0f), goal(0.0f, 0.0f, 5.0f);
    for (const float stopping : {0.0f, 0.5f, 1.5f}) {
        SCOPED_TRACE(stopping);
        Crowd crowd(Mesh());
        AgentParams params;
        params.stoppingDistance = stopping;
        const AgentId id = crowd.AddAgent(start, params);
        ASSERT_TRUE(crowd.SetDestination(id, goal));
        // SetDestination only queues the request. The path is still pending here and appears
        // during the Update below.
        EXPECT_TRUE(crowd.PathPending(id));

        crowd.Update(kFrame);
        ASSERT_TRUE(crowd.HasPath(id));
        EXPECT_EQ(crowd.PathStatus(id), NavPathStatus::Complete);
        // Start and goal are 10 m apart in a straight line, so this demands more than 15 m. A
        // distance measured through the wall would fail.
        EXPECT_GT(crowd.RemainingDistance(id), glm::distance(start, goal) + 5.0f) << "measured along the detour";

        float furthestEast = 0.0f, lastRemaining = crowd.RemainingDistance(id);
        bool arrived = false;
        // At most 1800 frames, or 30 simulated seconds, so an agent that gets stuck fails the
        // assertion below instead of hanging the test.
        for (int frame = 0; frame < 30 * 60 && !arrived; ++frame) {
            crowd.Update(kFrame);
            furthestEast = std::max(furthestEast, crowd.Position(id).x);
            // The comparison is with the previous frame, not with the start, and allows 5 cm of
            // growth per frame.
            ASSERT_LE(crowd.RemainingDistance(id), lastRemaining + 0.05f) << "remaining distance must shrink";
            lastRemaining = crowd.RemainingDistance(id);
            arrived = crowd.HasArrived(id);
        }
        ASSERT_TRUE(arrived);
        // Reaching this x shows that the agent went round through the gap and did not slip through
        // the wall.
        EXPECT_GT(furthestEast, test::kWallGapStart);

        // Settled: within the stopping distance, still, and staying put.
        Run(crowd, 1.0f);
        const Vec3 settled = crowd.Position(id);
        Run(crowd, 3.0f);
        EXPECT_LT(glm::distance(crowd.Position(id), settled), 0.01f) << "no orbiting round the goal";
        EXPECT_LT(Speed(crowd, id), 1e-3f);
        // The floor of 0.05 keeps the check meaningful for a stopping distance of zero. The limits
        // come to 0.10, 0.55 and 1.55 m for the three cases.
        EXPECT_LE(glm::distance(settled, goal), std::max(stopping, 0.05f) + 0.05f);
        // The lower bounds are -0.35, 0.15 and 1.15 m. The first holds for any position, so only
        // the two larger stopping distances are really tested here.
        EXPECT_GT(glm::distance(settled, goal), stopping - 0.35f) << "stopped short, not run into the goal";
        EXPECT_NEAR(settled.y, 0.0f, 1e-3f);
        EXPECT_TRUE(crowd.HasArrived(id));
        // Arriving does not discard the path; ResetPath and Warp do that.
        EXPECT_TRUE(crowd.HasPath(id));
    }
}

// Uses its own slalom mesh, because the shared wall scene offers too few turns. The distance
// reported by the crowd is compared with the length of a path queried directly from the mesh.
TEST_F(CrowdTest, RemainingDistanceCoversEveryTurnOfALongPath) {
    const NavMesh slalom = NavMeshBuilder(test::SmallTiles()).Build(test::Slalom());
    const Vec3 start(-8.0f, 0.0f, -12.0f), goal(8.0f, 0.0f, 12.0f);
    const NavPath path = slalom.FindPath(start, goal);
    // The corners include both end points, so six of them mean at least four turns in between.
    ASSERT_GE(path.corners.size(), 6u);

    Crowd crowd(slalom);
    const AgentId id = crowd.AddAgent(start);
    crowd.SetDestination(id, goal);
    // A long search may take more than one Update, so wait up to 60 frames for it.
    for (int frame = 0; frame < 60 && crowd.PathPending(id); ++frame) crowd.Update(kFrame);
    ASSERT_TRUE(crowd.HasPath(id));
    EXPECT_NEAR(crowd.RemainingDistance(id), path.Length(), 0.02f * path.Length());

    Run(crowd, 2.0f);
    // A fresh query from where the agent now stands gives the expected remainder, which shows that
    // the distance is kept up to date on the way and not just computed once.
    const NavPath rest = slalom.FindPath(crowd.Position(id), goal);
    EXPECT_NEAR(crowd.RemainingDistance(id), rest.Length(), 0.02f * rest.Length());
}

// Five agents share each door, so they cannot all stand on the same point. The test checks that
// the late ones settle nearby instead of pushing for the spot for ever.
TEST_F(CrowdTest, TenAgentsSentToTwoDoorsAllArriveAndStandStill) {
    const Vec3 doors[] = {{7.0f, 0.0f, 3.0f}, {9.0f, 0.0f, 3.0f}};
    const CrowdSettings settings;
    Crowd crowd(Mesh(), settings);
    AgentParams params;
    params.stoppingDistance = 0.3f;
    std::vector<AgentId> ids;
    for (int i = 0; i < 10; ++i) {
        // Two rows of five: i % 5 picks the column and the integer division i / 5 the row. Agent
        // 7, for example, starts at x = -5 and z = -7.5.
        ids.push_back(crowd.AddAgent({-8.0f + 1.5f * static_cast<float>(i % 5), 0.0f, -6.0f - 1.5f * (i / 5)}, params));
    }
    auto doorOf = [&](std::size_t i) { return doors[i % 2]; };

    // The game sets the destination every frame.
    for (int frame = 0; frame < 30 * 60; ++frame) {
        // Repeating an unchanged destination must neither restart the search nor undo an arrival,
        // or the agents would not be settled after the 30 seconds.
        for (std::size_t i = 0; i < ids.size(); ++i) crowd.SetDestination(ids[i], doorOf(i));
        crowd.Update(kFrame);
    }

    std::vector<Vec3> settled;
    float nearest[2] = {1e9f, 1e9f};
    for (std::size_t i = 0; i < ids.size(); ++i) {
        EXPECT_TRUE(crowd.HasArrived(ids[i])) << "agent " << i;
        EXPECT_LT(Speed(crowd, ids[i]), 0.05f) << "agent " << i;
        const float gap = glm::distance(crowd.Position(ids[i]), doorOf(i));
        // An agent held off by others may count as arrived further out, but by no more than
        // crowdedArrivalRange beyond its stopping distance.
        EXPECT_LE(gap, params.stoppingDistance + settings.crowdedArrivalRange) << "agent " << i;
        nearest[i % 2] = std::min(nearest[i % 2], gap);
        settled.push_back(crowd.Position(ids[i]));
    }
    // The wider allowance above must not let a whole group stop early, so at least one agent per
    // door has to get close to it.
    for (const float gap : nearest) EXPECT_LE(gap, params.stoppingDistance + params.radius);

    // No destinations are set any more; agents that still push each other would drift away from
    // the recorded positions.
    Run(crowd, 5.0f);
    for (std::size_t i = 0; i < ids.size(); ++i) {
        EXPECT_LT(glm::distance(crowd.Position(ids[i]), settled[i]), 0.05f) << "agent " << i << " kept shuffling";
    }
}

// Arrival must not be final: an agent pushed off its spot has to notice and return without a new
// SetDestination call.
TEST_F(CrowdTest, ArrivedAgentShovedAsideWalksBack) {
    Crowd crowd(Mesh());
    const Vec3 spot(0.0f, 0.0f, 5.0f);
    const AgentId waiting = crowd.AddAgent({-3.0f, 0.0f, 5.0f});
    crowd.SetDestination(waiting, spot);
    ASSERT_GT(RunUntilArrived(crowd, waiting, 5.0f), 0);

    // Something big that does not give way ploughs through the spot.
    AgentParams heavy;
    // With a radius of 1 m and a line only 0.3 m beside the waiting agent, the two must overlap.
    // The offset also gives the push a sideways direction.
    heavy.radius = 1.0f;
    heavy.maxSpeed = 2.0f;
    heavy.avoidance = AvoidanceQuality::None;
    heavy.separationWeight = 0.0f;
    const AgentId plough = crowd.AddAgent({0.3f, 0.0f, 1.5f}, heavy);
    crowd.SetDestination(plough, {0.3f, 0.0f, 9.0f});
    float furthest = 0.0f;
    // The plough needs about 4 of these 8 seconds for its 7.5 m at 2 m/s, which leaves the waiting
    // agent time to walk back.
    for (int frame = 0; frame < 8 * 60; ++frame) {
        crowd.Update(kFrame);
        furthest = std::max(furthest, glm::distance(crowd.Position(waiting), spot));
    }
    ASSERT_GT(furthest, 2.0f * AgentParams{}.radius) << "the scene must actually shove the agent";
    EXPECT_TRUE(crowd.HasArrived(waiting));
    EXPECT_LT(glm::distance(crowd.Position(waiting), spot), 0.1f);
}

TEST_F(CrowdTest, LongOrBrokenFramesNeverScatterAgents) {
    const CrowdSettings settings;
    // The second field is the time in seconds for which movement is allowed. Overlong steps are
    // cut to maxDeltaTime, while negative and NaN steps must move nobody.
    const struct {
        float dt;
        float allowed;
    } frames[] = {
        {5.0f, settings.maxDeltaTime},
        {100.0f, settings.maxDeltaTime},
        {-1.0f, 0.0f},
        {std::numeric_limits<float>::quiet_NaN(), 0.0f},
    };
    for (const auto& f : frames) {
        SCOPED_TRACE(f.dt);
        Crowd crowd(Mesh(), settings);
        std::vector<AgentId> ids;
        for (int i = 0; i < 3; ++i) {
            ids.push_back(crowd.AddAgent({-6.0f + 3.0f * static_cast<float>(i), 0.0f, -6.0f}));
            crowd.SetDestination(ids.back(), {-6.0f + 3.0f * static_cast<float>(i), 0.0f, -1.5f});
        }
        // Gets the agents walking first; with agents at rest, the distance check below would pass
        // whatever Update did with the odd step.
        Run(crowd, 0.5f);
        std::vector<Vec3> before;
        for (AgentId id : ids) before.push_back(crowd.Position(id));

        crowd.Update(f.dt);
        for (std::size_t i = 0; i < ids.size(); ++i) {
            const float moved = glm::distance(crowd.Position(ids[i]), before[i]);
            // No agent may go further than its top speed allows in the permitted time. For the
            // negative and NaN steps only the rounding margin of 0.1 mm remains.
            EXPECT_LE(moved, crowd.Params(ids[i]).maxSpeed * f.allowed + 1e-4f) << "agent " << i;
            EXPECT_TRUE(Mesh().IsOnMesh(crowd.Position(ids[i]))) << "agent " << i;
        }
    }
}

// A successful warp drops path and velocity, and a failed one changes nothing. The second half
// covers an agent that was added outside the mesh.
TEST_F(CrowdTest, WarpOntoAndOffTheMesh) {
    Crowd crowd(Mesh());
    const AgentId id = crowd.AddAgent({-5.0f, 0.0f, -5.0f});
    crowd.SetDestination(id, {5.0f, 0.0f, 5.0f});
    Run(crowd, 1.0f);
    // The agent must be moving, or the zero speed expected after the warp would prove nothing.
    ASSERT_GT(Speed(crowd, id), 1.0f);

    // The requested point is 0.3 m above the ground; the agent is expected to be placed on the
    // surface at y = 0.
    ASSERT_TRUE(crowd.Warp(id, {4.0f, 0.3f, -7.0f}));
    EXPECT_NEAR(glm::distance(crowd.Position(id), Vec3(4.0f, 0.0f, -7.0f)), 0.0f, 1e-3f);
    EXPECT_FALSE(crowd.HasPath(id));
    EXPECT_FALSE(crowd.PathPending(id));
    EXPECT_EQ(Speed(crowd, id), 0.0f);
    Run(crowd, 1.0f);
    EXPECT_NEAR(glm::distance(crowd.Position(id), Vec3(4.0f, 0.0f, -7.0f)), 0.0f, 1e-3f) << "the old path is gone";

    const Vec3 before = crowd.Position(id);
    EXPECT_FALSE(crowd.Warp(id, {40.0f, 0.0f, 40.0f}));
    // Exact equality is intended, since a refused warp must not even snap the agent again.
    EXPECT_EQ(crowd.Position(id), before);
    EXPECT_TRUE(crowd.IsOnNavMesh(id));

    // An agent placed off the mesh waits there until warped on.
    const AgentId stray = crowd.AddAgent({40.0f, 0.0f, 40.0f});
    EXPECT_FALSE(crowd.IsOnNavMesh(stray));
    // Without a place on the mesh there is nowhere to start a path from, so the call reports
    // failure.
    EXPECT_FALSE(crowd.SetDestination(stray, {0.0f, 0.0f, -5.0f}));
    Run(crowd, 0.5f);
    EXPECT_EQ(crowd.Position(stray), Vec3(40.0f, 0.0f, 40.0f));
    ASSERT_TRUE(crowd.Warp(stray, {0.0f, 0.0f, -8.0f}));
    EXPECT_TRUE(crowd.IsOnNavMesh(stray));
    EXPECT_TRUE(crowd.SetDestination(stray, {0.0f, 0.0f, -5.0f}));
}

// While disabled, an agent holds its position, refuses destinations and does not block others.
// Enabling it puts it back on the mesh in the same place, but without its old path.
TEST_F(CrowdTest, DisabledAgentKeepsItsPosition) {
    Crowd crowd(Mesh());
    const AgentId id = crowd.AddAgent({-5.0f, 0.0f, -5.0f});
    crowd.SetDestination(id, {5.0f, 0.0f, -5.0f});
    Run(crowd, 1.0f);
    const Vec3 at = crowd.Position(id);

    crowd.SetEnabled(id, false);
    EXPECT_FALSE(crowd.IsEnabled(id));
    EXPECT_FALSE(crowd.SetDestination(id, {5.0f, 0.0f, 5.0f}));
    Run(crowd, 2.0f);
    EXPECT_EQ(crowd.Position(id), at);
    EXPECT_EQ(Speed(crowd, id), 0.0f);

    // Another agent may walk through where it stood.
    const AgentId other = crowd.AddAgent({at.x - 3.0f, 0.0f, at.z});
    crowd.SetDestination(other, {at.x + 3.0f, 0.0f, at.z});
    EXPECT_GT(RunUntilArrived(crowd, other, 5.0f), 0);

    crowd.SetEnabled(id, true);
    EXPECT_TRUE(crowd.IsOnNavMesh(id));
    EXPECT_FALSE(crowd.HasPath(id));
    EXPECT_LT(glm::distance(crowd.Position(id), at), 1e-3f);
    // The old path did not survive being disabled, so the destination has to be given again before
    // the agent walks.
    crowd.SetDestination(id, {5.0f, 0.0f, -5.0f});
    EXPECT_GT(RunUntilArrived(crowd, id, 10.0f), 0);
}

// Runs two separate crowds from the same start, one given its goal once and the other every frame
// with a small shift. Both must end in exactly the same position.
TEST_F(CrowdTest, DestinationSetEveryFrameKeepsThePath) {
    const Vec3 start(-8.0f, 0.0f, -3.0f), goal(8.0f, 0.0f, 6.0f);
    Crowd once(Mesh()), everyFrame(Mesh());
    const AgentId a = once.AddAgent(start), b = everyFrame.AddAgent(start);
    once.SetDestination(a, goal);
    everyFrame.SetDestination(b, goal);
    // One Update each completes the first search, so a pending path seen in the loop can only come
    // from a repeated call.
    everyFrame.Update(kFrame);
    once.Update(kFrame);
    for (int frame = 0; frame < 15 * 60; ++frame) {
        // Jitter well inside the retarget distance, as a tracked target would.
        const float wobble = (frame % 2 ? 1.0f : -1.0f) * 0.1f;
        everyFrame.SetDestination(b, goal + Vec3(wobble, 0.0f, -wobble));
        // This must come before Update, which could finish a restarted search and hide it.
        ASSERT_FALSE(everyFrame.PathPending(b)) << "frame " << frame << " restarted the path search";
        once.Update(kFrame);
        everyFrame.Update(kFrame);
    }
    EXPECT_TRUE(everyFrame.HasArrived(b));
    // Compared without tolerance: even a small steering difference caused by the repeated calls
    // would show up over the 900 frames.
    EXPECT_EQ(once.Position(a), everyFrame.Position(b)) << "the calls changed nothing";
}

TEST_F(CrowdTest, FollowsAMovingTarget) {
    Crowd crowd(Mesh());
    const AgentId id = crowd.AddAgent({-8.0f, 0.0f, 5.0f});
    Vec3 target(-4.0f, 0.0f, 5.0f);
    for (int frame = 0; frame < 8 * 60; ++frame) {
        // At 1 m/s for 8 seconds the target goes from x = -4 to about x = 4, starting 4 m ahead of
        // the agent.
        target.x += 1.0f * kFrame;  // a slow walker
        ASSERT_TRUE(crowd.SetDestination(id, target));
        crowd.Update(kFrame);
        // The stored destination may lag behind the target, because shifts below retargetDistance
        // are ignored, but never by more than that distance.
        EXPECT_LE(glm::distance(crowd.Destination(id), target), CrowdSettings{}.retargetDistance + 1e-3f);
    }
    EXPECT_LT(glm::distance(crowd.Position(id), target), 0.5f);
}

// Stopping keeps the path so the agent can go on later, while ResetPath throws it away. Both must
// bring a moving agent to a standstill.
TEST_F(CrowdTest, StopResumeAndResetPath) {
    // Without avoidance Detour steers straight by the desired velocity, so a
    // halted agent must have that cleared too.
    for (const AvoidanceQuality avoidance : {AvoidanceQuality::High, AvoidanceQuality::None}) {
        SCOPED_TRACE(static_cast<int>(avoidance));
        Crowd crowd(Mesh());
        AgentParams params;
        params.avoidance = avoidance;
        const AgentId id = crowd.AddAgent({-8.0f, 0.0f, -5.0f}, params);
        const Vec3 goal(8.0f, 0.0f, -5.0f);
        crowd.SetDestination(id, goal);
        Run(crowd, 1.0f);

        crowd.SetStopped(id, true);
        // One second for braking; the position is recorded only afterwards, so the slowing down
        // does not count as drift.
        Run(crowd, 1.0f);
        EXPECT_LT(Speed(crowd, id), 1e-3f);
        EXPECT_TRUE(crowd.IsStopped(id));
        EXPECT_TRUE(crowd.HasPath(id));
        const Vec3 held = crowd.Position(id);
        Run(crowd, 1.0f);
        EXPECT_LT(glm::distance(crowd.Position(id), held), 1e-3f);

        crowd.SetStopped(id, false);
        // No new destination is given: the agent must carry on along the path it kept.
        EXPECT_GT(RunUntilArrived(crowd, id, 10.0f), 0);

        crowd.SetDestination(id, {-8.0f, 0.0f, -5.0f});
        Run(crowd, 1.0f);
        crowd.ResetPath(id);
        EXPECT_FALSE(crowd.HasPath(id));
        // Without a path the distance is infinite, not zero, so code comparing it with a threshold
        // does not mistake the agent for one that has arrived.
        EXPECT_EQ(crowd.RemainingDistance(id), std::numeric_limits<float>::infinity());
        Run(crowd, 1.0f);
        const Vec3 rest = crowd.Position(id);
        Run(crowd, 1.0f);
        EXPECT_LT(glm::distance(crowd.Position(id), rest), 1e-3f);
    }
}

// Fixes the yaw convention: 0 degrees faces +Z, 90 faces +X and -90 faces -X.
TEST_F(CrowdTest, SteeringYawFacesTheVelocity) {
    const struct {
        Vec3 goal;
        float yawDegrees;
    } headings[] = {{{8.0f, 0.0f, 5.0f}, 90.0f}, {{-8.0f, 0.0f, 5.0f}, -90.0f}, {{0.0f, 0.0f, 9.0f}, 0.0f}};
    for (const auto& h : headings) {
        Crowd crowd(Mesh());
        const AgentId id = crowd.AddAgent({0.0f, 0.0f, 5.0f});
        crowd.SetDestination(id, h.goal);
        Run(crowd, 0.5f);
        EXPECT_NEAR(glm::degrees(crowd.Yaw(id)), h.yawDegrees, 2.0f);
        const Vec3 facing = crowd.Rotation(id) * kForward;
        // Checks that Rotation agrees with Yaw and the direction of travel. A dot product of 0.99
        // allows about 8 degrees between the two.
        EXPECT_GT(glm::dot(facing, glm::normalize(crowd.Velocity(id))), 0.99f);
    }
}

TEST_F(CrowdTest, SteeringYawTurnsNoFasterThanAngularSpeed) {
    Crowd crowd(Mesh());
    AgentParams params;
    params.angularSpeed = 90.0f;
    const AgentId id = crowd.AddAgent({-8.0f, 0.0f, 5.0f}, params);
    crowd.SetDestination(id, {8.0f, 0.0f, 5.0f});
    Run(crowd, 2.0f);
    ASSERT_NEAR(glm::degrees(crowd.Yaw(id)), 90.0f, 2.0f);

    // Turn about: the velocity flips at once, the heading may not.
    crowd.SetDestination(id, {-8.0f, 0.0f, 5.0f});
    float largestStep = 0.0f;
    // A half turn at 90 degrees per second takes 2 seconds, so 3 seconds are enough to finish it.
    for (int frame = 0; frame < 3 * 60; ++frame) {
        const float before = glm::degrees(crowd.Yaw(id));
        crowd.Update(kFrame);
        float step = std::abs(glm::degrees(crowd.Yaw(id)) - before);
        // Takes the shorter way round, because yaw can jump at the half-turn mark. From 179 to
        // -179.5 the raw difference is 358.5 degrees, but the real step is 1.5.
        largestStep = std::max(largestStep, std::min(step, 360.0f - step));
    }
    EXPECT_LE(largestStep, params.angularSpeed * kFrame + 1e-3f);
    EXPECT_NEAR(glm::degrees(crowd.Yaw(id)), -90.0f, 2.0f);
}

// Agents cross the scene from both sides and get in each other's way, so avoidance and path
// searches both take part. Any dependence on addresses or uninitialised state could make the two
// runs differ.
TEST_F(CrowdTest, IdenticalRunsGiveBitIdenticalPositions) {
    auto run = [&] {
        Crowd crowd(Mesh());
        std::vector<AgentId> ids;
        for (int i = 0; i < 10; ++i) {
            const float x = -8.0f + 1.7f * static_cast<float>(i);
            ids.push_back(crowd.AddAgent({x, 0.0f, i % 2 ? -7.0f : 7.0f}));
            crowd.SetDestination(ids.back(), {-x, 0.0f, i % 2 ? 7.0f : -7.0f});
        }
        Run(crowd, 12.0f);
        std::vector<Vec3> positions;
        for (AgentId id : ids) positions.push_back(crowd.Position(id));
        return positions;
    };
    const std::vector<Vec3> first = run(), second = run();
    // Must stop the test on a mismatch, as memcmp below reads the first run's byte count from both
    // buffers.
    ASSERT_EQ(first.size(), second.size());
    EXPECT_EQ(std::memcmp(first.data(), second.data(), first.size() * sizeof(Vec3)), 0);
}

// Covers the fixed capacity, the reuse of freed slots and the rejection of bad parameters. An id
// is more than its index, so the old id stays invalid after its slot has a new owner.
TEST_F(CrowdTest, AgentIdsAndLimits) {
    CrowdSettings settings;
    settings.maxAgents = 2;
    Crowd crowd(Mesh(), settings);
    const AgentId first = crowd.AddAgent({0.0f, 0.0f, -5.0f});
    crowd.AddAgent({2.0f, 0.0f, -5.0f});
    EXPECT_THROW(crowd.AddAgent({4.0f, 0.0f, -5.0f}), std::length_error);

    crowd.RemoveAgent(first);
    EXPECT_FALSE(crowd.Contains(first));
    EXPECT_THROW(crowd.Position(first), std::invalid_argument);
    const AgentId reused = crowd.AddAgent({4.0f, 0.0f, -5.0f});
    EXPECT_EQ(reused.index, first.index);
    EXPECT_NE(reused, first) << "a stale id must not reach the new agent";
    EXPECT_EQ(crowd.AgentCount(), 2);

    AgentParams wide;
    wide.radius = 2.0f;  // wider than maxAgentRadius
    EXPECT_THROW(crowd.SetParams(reused, wide), std::invalid_argument);
    AgentParams flat;
    flat.height = 0.0f;
    EXPECT_THROW(crowd.SetParams(reused, flat), std::invalid_argument);
}

TEST_F(CrowdTest, SpeedChangesTakeEffect) {
    Crowd crowd(Mesh());
    const AgentId id = crowd.AddAgent({-8.0f, 0.0f, -5.0f});
    crowd.SetDestination(id, {8.0f, 0.0f, -5.0f});
    // Set after the destination, so the new limit has to reach an agent that already has a
    // request.
    crowd.SetSpeed(id, 1.0f);
    Run(crowd, 2.0f);
    EXPECT_NEAR(Speed(crowd, id), 1.0f, 0.05f);
    EXPECT_NEAR(glm::length(crowd.DesiredVelocity(id)), 1.0f, 0.05f);
    EXPECT_EQ(crowd.Params(id).maxSpeed, 1.0f);
}

}  // namespace
}  // namespace busline
