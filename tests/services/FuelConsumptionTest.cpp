/*
 * Checks how the bus's tank drives the gauge, the low-fuel panel and the failed screen by ticking
 * an engine frame by frame. Each test gets a freshly built scene, starts a drain, and lets the
 * schedule run, often after writing the tank's level by hand. The first tick of a normal drain
 * comes at once and the next ones 1.5 seconds apart, so tests step one frame first and then count
 * in whole intervals.
 */
#include <gtest/gtest.h>

#include "core/Engine.h"
#include "core/GameObject.h"
#include "gameplay/GameplayController.h"
#include "gameplay/GameplayScreensHandler.h"
#include "gameplay/GameplayTypes.h"
#include "services/FuelConsumption.h"
#include "services/ServicesTypes.h"
#include "ui/Slider.h"
#include "ui/UiTypes.h"

namespace busline::test {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// A hub with its fuel gauge (0..100) and warning panel, the failed screen,
// and a bus with a tank.
class FuelTest : public ::testing::Test {
protected:
    FuelTest() {
        RegisterUiTypes(engine.types());
        RegisterGameplayTypes(engine.types());
        RegisterServicesTypes(engine.types());
        gauge = &engine.world().Create("Fuel").AddComponent<Slider>();
        gauge->minValue = 0.0f;
        gauge->maxValue = 100.0f;
        warning = &engine.world().Create("FuelWarning");
        warning->SetActive(false);
        failed = &engine.world().Create("GameFailScreen");
        engine.world().Create("Screens").AddComponent<GameplayScreensHandler>();
        hub = &engine.world().Create("Hub").AddComponent<GameplayController>();
        hub->Fuel = gauge;
        hub->FuelWarningObj = warning;
        tank = &engine.world().Create("Bus").AddComponent<FuelConsumption>();
        // By the end of this frame the tank must have found the hub, filled itself and shown its
        // level, which the first test reads without any further step.
        Step();
    }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine.Tick(kFrame);
    }
    // Runs the schedule exactly once more (the ticks are 1.5 s apart).
    void NextTick() { Step(90); }

    Engine engine{EngineConfig{.echoLog = false}};
    Slider* gauge = nullptr;
    GameObject* warning = nullptr;
    GameObject* failed = nullptr;
    GameplayController* hub = nullptr;
    FuelConsumption* tank = nullptr;
};

TEST_F(FuelTest, AFullTankShowsOnTheGaugeAndDrainsByTimeOnly) {
    EXPECT_EQ(tank->gpController.get(), hub);
    EXPECT_FLOAT_EQ(tank->Fuel, 100.0f);
    EXPECT_FLOAT_EQ(gauge->value(), 100.0f);
    Step(600);
    EXPECT_FLOAT_EQ(tank->Fuel, 100.0f) << "nothing drains before the player is seated";
    tank->StartComsumption();
    Step();
    EXPECT_FLOAT_EQ(tank->Fuel, 99.95f) << "the first tick comes at once";
    // 3600 frames are 60 s and hold 40 more ticks; with the immediate one that makes 41 drains of
    // 0.05, leaving 97.95.
    Step(60 * 60);
    EXPECT_NEAR(tank->Fuel, 100.0f - 0.05f * 41, 1e-3f) << "two units a minute";
    EXPECT_FLOAT_EQ(gauge->value(), tank->Fuel);
}

TEST_F(FuelTest, EmptinessFailsTheLevelOneTickAfterTheTankEmpties) {
    tank->StartComsumption();
    Step();
    struct Case {
        float fuel;
        bool failsNow;
        float after;
    };
    // The tick looks at the level before it drains: 0.01 still counts as fuel and falls to -0.04
    // without failing, while 0 fails and is not lowered further.
    for (const Case& c : {Case{0.01f, false, -0.04f}, Case{0.0f, true, 0.0f}}) {
        failed->SetActive(false);
        tank->Fuel = c.fuel;
        NextTick();
        EXPECT_NEAR(tank->Fuel, c.after, 1e-5f) << c.fuel;
        EXPECT_EQ(failed->activeSelf(), c.failsNow) << c.fuel;
    }
    EXPECT_TRUE(engine.log().Contains("fail"));
}

TEST_F(FuelTest, RefuellingBeforeTheNextTickPreventsTheFailure) {
    tank->StartComsumption();
    Step();
    tank->Fuel = 0.0f;
    tank->Refill();
    NextTick();
    EXPECT_FALSE(failed->activeSelf());
    // Full again at 100, then one drain of 0.05.
    EXPECT_FLOAT_EQ(gauge->value(), 99.95f);
}

TEST_F(FuelTest, TheWarningShowsBelowHalfOnNormalTicksOnly) {
    tank->StartHeavyComsumption();
    tank->Fuel = 40.0f;
    Step(120);
    EXPECT_FALSE(warning->activeSelf()) << "the heavy drain never warns";
    tank->StopHeavyComsumption();
    // The first tick brings 50.05 to 50 and the next to 49.95, one on each side of the strict
    // limit.
    tank->Fuel = 50.05f;
    tank->StartComsumption();
    Step();
    EXPECT_FALSE(warning->activeSelf()) << "exactly 50 is not below half";
    NextTick();
    EXPECT_TRUE(warning->activeSelf());
}

TEST_F(FuelTest, ADismissedWarningNeverReturns) {
    tank->Fuel = 49.0f;
    tank->StartComsumption();
    Step();
    ASSERT_TRUE(warning->activeSelf());
    hub->Ok_FuelClick();
    Step();
    tank->Refill();
    // Low enough to raise the panel if it could still be shown. The check below asks the hub's
    // reference, because a raw pointer cannot tell that its object is gone.
    tank->Fuel = 30.0f;
    NextTick();
    EXPECT_FALSE(hub->FuelWarningObj) << "the panel is gone for the rest of the scene";
}

}  // namespace
}  // namespace busline::test
