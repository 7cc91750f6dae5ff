#include <gtest/gtest.h>

#include "core/Engine.h"
#include "core/GameObject.h"
#include "gameplay/GameplayController.h"
#include "gameplay/GameplayScreensHandler.h"
#include "gameplay/GameplayTypes.h"
#include "passengers/MoodController.h"
#include "passengers/PassengersTypes.h"
#include "ui/Image.h"
#include "ui/Slider.h"
#include "ui/UiTypes.h"

namespace busline::test {
namespace {

// The hub's mood gauge (0..100), face icon and rest warning, the failed
// screen, and a bus whose mood starts ticking when it appears.
class MoodTest : public ::testing::Test {
protected:
    MoodTest() {
        RegisterUiTypes(engine.types());
        RegisterGameplayTypes(engine.types());
        RegisterPassengersTypes(engine.types());
        gauge = &engine.world().Create("MoodSwings").AddComponent<Slider>();
        gauge->minValue = 0.0f;
        gauge->maxValue = 100.0f;
        icon = &engine.world().Create("Face").AddComponent<Image>();
        warning = &engine.world().Create("RestWarning");
        warning->SetActive(false);
        failed = &engine.world().Create("GameFailScreen");
        engine.world().Create("Screens").AddComponent<GameplayScreensHandler>();
        hub = &engine.world().Create("Hub").AddComponent<GameplayController>();
        hub->MoodSwings = gauge;
        hub->MoodIcon = icon;
        hub->RestWarningObj = warning;
        hub->HappyMood.name = "happy";
        hub->SeriousMood.name = "serious";
        hub->AngryMood.name = "angry";
        mood = &engine.world().Create("Bus").AddComponent<MoodController>();
    }
    // Runs until `ticks` mood ticks have happened since the bus appeared.
    void RunTicks(int ticks) {
        while (ticks_ < ticks) {
            engine.Tick(1.0f / 60.0f);
            if (++frames_ % 60 == 1) ++ticks_;
        }
    }
    std::string face() const { return icon->sprite.name; }

    Engine engine{EngineConfig{.echoLog = false}};
    Slider* gauge = nullptr;
    Image* icon = nullptr;
    GameObject *warning = nullptr, *failed = nullptr;
    GameplayController* hub = nullptr;
    MoodController* mood = nullptr;
    int frames_ = 0, ticks_ = 0;
};

// From a full gauge in steps of 0.05 a second: the face lags one tick, the
// warning comes at tick 1100, the failure one tick after the gauge empties.
TEST_F(MoodTest, TheGaugeDrainsOnItsTimeline) {
    struct Step {
        int tick;
        const char* face;
        bool warned, failed;
    };
    for (const Step& s : {Step{600, "happy", false, false}, Step{601, "serious", false, false}, Step{1099, "serious", false, false},
                          Step{1100, "serious", true, false}, Step{1201, "angry", true, false}, Step{2000, "angry", true, false},
                          Step{2001, "angry", true, true}}) {
        RunTicks(s.tick);
        EXPECT_EQ(face(), s.face) << "tick " << s.tick << ", gauge " << gauge->value();
        EXPECT_EQ(warning->activeSelf(), s.warned) << "tick " << s.tick;
        EXPECT_EQ(failed->activeSelf(), s.failed) << "tick " << s.tick;
    }
    EXPECT_FLOAT_EQ(gauge->value(), 0.0f);
}

TEST_F(MoodTest, RestingRefillsButADismissedWarningStaysAway) {
    RunTicks(1100);
    ASSERT_TRUE(warning->activeSelf());
    hub->Ok_RestClick();
    mood->Refill();
    EXPECT_FLOAT_EQ(gauge->value(), 100.0f);
    RunTicks(2300);
    EXPECT_FALSE(hub->RestWarningObj);
}

}  // namespace
}  // namespace busline::test
