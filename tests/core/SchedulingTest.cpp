/*
 * Checks delayed calls, coroutines and fixed steps against the game clock. Tests schedule work on
 * a component, advance the engine in frames of a sixtieth of a second, and count what ran. The
 * length of a test run is measured in unscaled time, while delays count in scaled game time, so
 * the time scale decides whether a delay ends within the run.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "TestComponents.h"
#include "core/Engine.h"

namespace busline::test {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

class Ticker : public Component {
public:
    std::vector<double> runs;
    // Stores the game time of each run, so tests can check both how often it ran and that it was
    // not early.
    void Tick() { runs.push_back(Engine::Current().clock().time()); }
    // Scheduling goes by name, so the method must be registered here before Invoke can find it.
    static void Describe(TypeBuilder<Ticker>& t) { t.Op("Tick", &Ticker::Tick); }
};

class SchedulingTest : public ::testing::Test {
protected:
    SchedulingTest() : engine({.echoLog = false}) {
        engine.types().Add<Ticker>("Ticker");
        ticker = &engine.world().Create("t").AddComponent<Ticker>();
    }
    void RunFor(double seconds) {
        // The end is set in unscaled time, so a small time scale does not lengthen the run. The
        // tiny margin in the loop keeps rounding from adding a frame.
        const double end = engine.clock().unscaledTime() + seconds;
        while (engine.clock().unscaledTime() + 1e-9 < end) engine.Tick(kFrame);
    }
    Engine engine;
    Ticker* ticker = nullptr;
};

// Game-time delays stretch with the time scale, as the pause and dialog screens rely on.
struct ScaleCase {
    float timeScale;
    double wallSeconds;
    std::size_t expectedRuns;
};

class ScheduleUnderTimeScale : public SchedulingTest, public ::testing::WithParamInterface<ScaleCase> {};

TEST_P(ScheduleUnderTimeScale, OnceAfterDelayInGameTime) {
    engine.clock().setTimeScale(GetParam().timeScale);
    ticker->Invoke("Tick", 1.0f);
    RunFor(GetParam().wallSeconds);
    EXPECT_EQ(ticker->runs.size(), GetParam().expectedRuns);
    for (double t : ticker->runs) EXPECT_GE(t, 1.0);
}

// Wall time multiplied by the scale must reach the delay of 1 s: 90 s at 0.01 is 0.9 s and gives
// no run, while 101 s is 1.01 s and gives one.
INSTANTIATE_TEST_SUITE_P(Scales, ScheduleUnderTimeScale,
                         ::testing::Values(ScaleCase{1.0f, 0.9, 0}, ScaleCase{1.0f, 1.1, 1}, ScaleCase{0.01f, 90.0, 0},
                                           ScaleCase{0.01f, 101.0, 1}, ScaleCase{0.00001f, 60.0, 0}));

TEST_F(SchedulingTest, EachSchedulingAddsOnePendingRun) {
    ticker->Invoke("Tick", 0.5f);
    ticker->Invoke("Tick", 0.5f);
    EXPECT_TRUE(ticker->IsInvoking("Tick"));
    RunFor(1.0);
    EXPECT_EQ(ticker->runs.size(), 2u);
    EXPECT_FALSE(ticker->IsInvoking("Tick"));
}

TEST_F(SchedulingTest, RepeatingRunsAtItsRateUntilCancelled) {
    ticker->InvokeRepeating("Tick", 0.0f, 7.0f / 60.0f);
    RunFor(1.0);
    // Runs at 0, 7/60, ..., 56/60: nine in the first second.
    EXPECT_EQ(ticker->runs.size(), 9u);
    // Cancelling after nine runs must also stop the repetition, so another second leaves the count
    // unchanged.
    ticker->CancelInvoke("Tick");
    EXPECT_FALSE(ticker->IsInvoking("Tick"));
    RunFor(1.0);
    EXPECT_EQ(ticker->runs.size(), 9u);
}

TEST_F(SchedulingTest, CancelRemovesEveryPendingRunOfThatName) {
    ticker->Invoke("Tick", 0.2f);
    ticker->Invoke("Tick", 0.4f);
    ticker->CancelInvoke("Tick");
    RunFor(1.0);
    EXPECT_TRUE(ticker->runs.empty());
}

TEST_F(SchedulingTest, UnknownOperationIsLoggedAndNotScheduled) {
    ticker->Invoke("Nope", 0.1f);
    EXPECT_FALSE(ticker->IsInvoking("Nope"));
    EXPECT_TRUE(engine.log().Contains("Ticker has no operation \"Nope\""));
}

TEST_F(SchedulingTest, DestroyedTargetNeverRuns) {
    class Counter : public Component {
    public:
        int* runs = nullptr;
        void Tick() { ++*runs; }
        static void Describe(TypeBuilder<Counter>& t) { t.Op("Tick", &Counter::Tick); }
    };
    engine.types().Add<Counter>("Counter");
    // The count lives outside the component, because the component no longer exists when it is
    // checked.
    int runs = 0;  // outlives the component
    auto& counter = engine.world().Create("c").AddComponent<Counter>();
    counter.runs = &runs;
    counter.Invoke("Tick", 0.5f);
    // The delay of 0.5 s ends well after the object is removed at the end of the first frame, so
    // the pending call has no target left.
    engine.world().Destroy(counter.gameObject());
    RunFor(1.0);
    EXPECT_EQ(runs, 0);
}

class RoutineUser : public Component {
public:
    std::vector<std::string> steps;
    // Each entry marks a stretch between two waits, so the number of entries tells how far the
    // routine has come.
    Routine Steps() {
        steps.push_back("begin");
        co_await NextFrame();
        steps.push_back("frame");
        co_await WaitForSeconds(1.0f);
        steps.push_back("second");
    }
};

TEST_F(SchedulingTest, RoutinesWaitForFramesAndGameTime) {
    auto& user = engine.world().Create("r").AddComponent<RoutineUser>();
    user.StartRoutine(user.Steps());
    EXPECT_EQ(user.steps, (std::vector<std::string>{"begin"})) << "runs at once up to its first wait";
    engine.Tick(kFrame);
    EXPECT_EQ(user.steps.size(), 2u);
    // The one-second wait starts in the tick above. After 0.9 s it still holds, and 0.2 s more
    // takes it past the end.
    RunFor(0.9);
    EXPECT_EQ(user.steps.size(), 2u);
    RunFor(0.2);
    EXPECT_EQ(user.steps.size(), 3u);
}

TEST_F(SchedulingTest, RoutineStopsWhenItsObjectIsDeactivated) {
    auto& user = engine.world().Create("r").AddComponent<RoutineUser>();
    user.StartRoutine(user.Steps());
    user.gameObject().SetActive(false);
    // Reactivating must not revive the routine: it was ended by the deactivation, not paused.
    user.gameObject().SetActive(true);
    RunFor(2.0);
    EXPECT_EQ(user.steps, (std::vector<std::string>{"begin"}));
}

TEST_F(SchedulingTest, FixedStepsFollowGameTime) {
    class Stepper : public Component {
    public:
        int steps = 0;
        void FixedUpdate() override { ++steps; }
    };
    auto& s = engine.world().Create("s").AddComponent<Stepper>();
    RunFor(1.0);
    EXPECT_NEAR(s.steps, 60, 1);
    engine.clock().setTimeScale(0.01f);
    const int before = s.steps;
    // One second at this scale is only 0.01 s of game time, less than one step of about 1/60 s, so
    // at most one step can fall due.
    RunFor(1.0);
    EXPECT_LE(s.steps - before, 1);
    // A stall is clamped, and the steps per frame are capped.
    engine.clock().setTimeScale(1.0f);
    const int beforeStall = s.steps;
    engine.Tick(5.0f);
    EXPECT_LE(s.steps - beforeStall, GameClock::kMaxFixedStepsPerFrame);
}

}  // namespace
}  // namespace busline::test
