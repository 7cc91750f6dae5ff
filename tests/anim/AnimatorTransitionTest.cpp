/*
 * Checks when an animator changes state, using a small five-state machine that is written to a
 * temporary assets folder and loaded like any other controller. A table of cases covers the
 * conditions and exit times, and single tests cover trigger lifetime, game speed, warnings, and
 * animators that are disabled or have no controller. The usual pattern is to pick a state with
 * Play, set parameters, step the engine and read the state name. Parameters are only weighed when
 * the engine steps, so several can be set together before one has an effect.
 */
#include <functional>

#include "AnimTestSupport.h"
#include "anim/AnimTypes.h"
#include "anim/Animator.h"

namespace busline::test {
namespace {

// A machine with one transition per kind of condition out of A.
constexpr const char* kMachine = R"({
  "parameters": [
    {"name": "f", "type": "float", "default": 0},
    {"name": "b", "type": "bool"},
    {"name": "i", "type": "int", "default": 0},
    {"name": "t", "type": "trigger"}
  ],
  "entry": "A",
  "states": [
    {"name": "A", "length": 1, "loop": true},
    {"name": "B", "length": 1, "loop": true},
    {"name": "C", "length": 0.5},
    {"name": "D", "length": 1, "loop": true},
    {"name": "E", "length": 0.5}
  ],
  "transitions": [
    {"from": "Any", "to": "D", "conditions": [{"parameter": "i", "mode": "Equals", "threshold": 7}]},
    {"from": "A", "to": "B", "conditions": [{"parameter": "f", "mode": "Greater", "threshold": 0.5}]},
    {"from": "A", "to": "C", "conditions": [{"parameter": "b", "mode": "True"}]},
    {"from": "A", "to": "D", "conditions": [{"parameter": "i", "mode": "Equals", "threshold": 3}]},
    {"from": "A", "to": "E", "conditions": [{"parameter": "t"}]},
    {"from": "B", "to": "A", "conditions": [{"parameter": "f", "mode": "Less", "threshold": 0.5}]},
    {"from": "C", "to": "A", "exitTime": 1.0},
    {"from": "E", "to": "A", "exitTime": 1.0}
  ]
})";

class AnimatorTransitions : public ::testing::Test {
protected:
    AnimatorTransitions() {
        // The controller file has to be on disk before LoadController asks for it, and the engine
        // needs the folder's path. That is why the engine is built here in the body and held by a
        // unique_ptr.
        assets.Write("animators/Machine.json", kMachine);
        engine = std::make_unique<Engine>(EngineConfig{.assetsDir = assets.root(), .echoLog = false});
        RegisterAnimTypes(engine->types());
        animator = &engine->world().Create("figure").AddComponent<Animator>();
        animator->SetController(LoadController(*engine, "Machine"));
    }
    // Declared before the engine and so destroyed after it, which keeps the folder in place for as
    // long as the engine exists.
    TempAssets assets;
    std::unique_ptr<Engine> engine;
    // Points at a component that lives in the engine's world, so it must not be used once the
    // engine is gone.
    Animator* animator = nullptr;
};

// The name becomes part of the test's name, so it must be unique and free of spaces or
// punctuation. The set function runs after Play and before the first frame.
struct TransitionCase {
    const char* name;
    const char* startState;
    std::function<void(Animator&)> set;
    float seconds;
    const char* expected;
};

class TransitionTable : public AnimatorTransitions, public ::testing::WithParamInterface<TransitionCase> {};

TEST_P(TransitionTable, EndsInExpectedState) {
    const auto& c = GetParam();
    // Play comes before the parameters and no frame runs in between. Otherwise a case starting in
    // B with f still at 0 would already leave for A.
    animator->Play(c.startState);
    c.set(*animator);
    RunFor(*engine, c.seconds);
    EXPECT_EQ(animator->currentStateName(), c.expected);
}

// For the exit time cases, which need no parameters. C lasts 0.5 s and its exit time of 1.0 is a
// fraction of that length, so it is still playing at 0.4 s and has returned to A by 0.55 s.
const auto kNothing = [](Animator&) {};

INSTANTIATE_TEST_SUITE_P(
    Conditions, TransitionTable,
    ::testing::Values(
        TransitionCase{"FloatAboveThreshold", "A", [](Animator& a) { a.SetFloat("f", 0.6f); }, 0.1f, "B"},
        TransitionCase{"FloatAtThresholdIsNotAbove", "A", [](Animator& a) { a.SetFloat("f", 0.5f); }, 0.1f, "A"},
        TransitionCase{"FloatBelowThreshold", "B", [](Animator& a) { a.SetFloat("f", 0.2f); }, 0.1f, "A"},
        TransitionCase{"BoolTrue", "A", [](Animator& a) { a.SetBool("b", true); }, 0.1f, "C"},
        TransitionCase{"IntEquals", "A", [](Animator& a) { a.SetInteger("i", 3); }, 0.1f, "D"},
        TransitionCase{"IntOtherValue", "A", [](Animator& a) { a.SetInteger("i", 2); }, 0.1f, "A"},
        TransitionCase{"Trigger", "A", [](Animator& a) { a.SetTrigger("t"); }, 0.1f, "E"},
        TransitionCase{"BeforeExitTime", "C", kNothing, 0.4f, "C"},
        TransitionCase{"AtExitTime", "C", kNothing, 0.55f, "A"},
        TransitionCase{"AnyStateFromElsewhere", "B",
                       [](Animator& a) {
                           // Keeps the condition from B to A unmet, so the transition from Any is
                           // the only way out of B.
                           a.SetFloat("f", 0.6f);
                           a.SetInteger("i", 7);
                       },
                       0.1f, "D"},
        TransitionCase{"AnyStateBeforeOwnTransitions", "A",
                       [](Animator& a) {
                           // Meets the condition from A to B at the same time as the one from Any
                           // to D. The expected end is D, which has no transition of its own to
                           // leave by.
                           a.SetFloat("f", 0.6f);
                           a.SetInteger("i", 7);
                       },
                       0.1f, "D"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AnimatorTransitions, AnyStateTargetKeepsPlayingInsteadOfRestarting) {
    animator->Play("D");
    // The condition from Any to D stays true on every frame while D plays. Restarting D each time
    // would hold the normalized time near 0, whereas 0.5 s of its 1 s length should read about
    // 0.5.
    animator->SetInteger("i", 7);
    RunFor(*engine, 0.5f);
    EXPECT_NEAR(animator->normalizedTime(), 0.5f, 0.02f);
}

TEST_F(AnimatorTransitions, TriggerIsConsumedByTheTransitionThatUsesIt) {
    animator->SetTrigger("t");
    engine->Tick(kFrame);
    ASSERT_EQ(animator->currentStateName(), "E");
    // GetBool on a trigger tells whether it is still armed.
    EXPECT_FALSE(animator->GetBool("t"));
    RunFor(*engine, 1.0f);  // E ends and returns to A; the spent trigger must not fire again
    EXPECT_EQ(animator->currentStateName(), "A");
}

TEST_F(AnimatorTransitions, TriggerWaitsUntilAStateUsesIt) {
    animator->Play("B");
    // Holds the machine in B, where no transition looks at t. The trigger must outlast the half
    // second unused.
    animator->SetFloat("f", 0.6f);
    animator->SetTrigger("t");
    RunFor(*engine, 0.5f);
    EXPECT_EQ(animator->currentStateName(), "B");
    animator->SetFloat("f", 0.0f);  // back to A, where the armed trigger fires
    // One frame takes B to A and the next takes A to E, so two are needed.
    RunFrames(*engine, 2);
    EXPECT_EQ(animator->currentStateName(), "E");
}

TEST_F(AnimatorTransitions, ResetTriggerDisarmsIt) {
    animator->Play("B");
    animator->SetFloat("f", 0.6f);
    animator->SetTrigger("t");
    animator->ResetTrigger("t");
    animator->SetFloat("f", 0.0f);
    // One frame more than an armed trigger would need to reach E, so ending in A shows that the
    // reset worked.
    RunFrames(*engine, 3);
    EXPECT_EQ(animator->currentStateName(), "A");
}

TEST_F(AnimatorTransitions, ExitTimeFollowsGameTimeAndSpeed) {
    engine->clock().setTimeScale(0.5f);
    animator->Play("C");
    RunFor(*engine, 0.9f);  // 0.45 s of game time: C (0.5 s) not done
    EXPECT_EQ(animator->currentStateName(), "C");
    // The state's clock now runs at 0.5 times 2, or normal speed. The next 0.2 s brings it from
    // 0.45 s to 0.65 s, past the 0.5 s length of C.
    animator->speed = 2.0f;
    RunFor(*engine, 0.2f);
    EXPECT_EQ(animator->currentStateName(), "A");
}

TEST_F(AnimatorTransitions, UnknownNamesWarnOnceAndChangeNothing) {
    animator->SetFloat("Sped", 1.0f);
    // The repeated name must not log a second time, which the count of 1 below checks.
    animator->SetFloat("Sped", 2.0f);
    animator->SetTrigger("f");  // a float, not a trigger
    animator->Play("Nowhere");
    EXPECT_EQ(CountLines(engine->log(), "\"Sped\" does not exist"), 1);
    EXPECT_EQ(CountLines(engine->log(), "\"f\" is a float, not a trigger"), 1);
    EXPECT_EQ(CountLines(engine->log(), "state \"Nowhere\" does not exist"), 1);
    // SetTrigger on a float is refused without touching its value, and Play with an unknown name
    // leaves the current state alone.
    EXPECT_EQ(animator->GetFloat("f"), 0.0f);
    EXPECT_EQ(animator->currentStateName(), "A");
}

TEST_F(AnimatorTransitions, WithoutControllerEverythingIsInert) {
    auto& bare = engine->world().Create("bare").AddComponent<Animator>();
    // Two setters are called but a single warning is expected. Queries answer with an empty name
    // and a length of 0 instead of failing.
    bare.SetTrigger("t");
    bare.SetFloat("f", 1.0f);
    engine->Tick(kFrame);
    EXPECT_EQ(bare.currentStateName(), "");
    EXPECT_EQ(bare.GetCurrentStateLength(), 0.0f);
    EXPECT_EQ(CountLines(engine->log(), "has no controller"), 1);
}

TEST_F(AnimatorTransitions, DisabledAnimatorFreezes) {
    animator->Play("C");
    RunFor(*engine, 0.25f);
    const float before = animator->normalizedTime();
    animator->setEnabled(false);
    // Twice the length of C, so a clock that still ran would have left the state.
    RunFor(*engine, 1.0f);
    EXPECT_EQ(animator->currentStateName(), "C");
    EXPECT_EQ(animator->normalizedTime(), before);
    animator->setEnabled(true);
    // Playback resumes where it stopped: 0.25 s before the pause and 0.5 s after it make 0.75 s,
    // beyond the end of C.
    RunFor(*engine, 0.5f);
    EXPECT_EQ(animator->currentStateName(), "A");
}

}  // namespace
}  // namespace busline::test
