/*
 * Checks the timer's text, its countdown, the message it sends at the end and its hurry warning.
 * The text is tested as a plain function of a number; the rest runs in a TimerWorld, which has its
 * own engine and advances it in frames of a sixtieth of a second. The countdown loses 60 units a
 * second in steps of 7, so running values are compared with a tolerance of one step. The warning
 * is blocked just after the start, so tests that want to see it first run 5.1 seconds.
 */
#include <gtest/gtest.h>

#include "core/Engine.h"
#include "core/World.h"
#include "gameplay/GameplayTypes.h"
#include "gameplay/Timer.h"
#include "ui/Text.h"

namespace busline::test {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

struct FormatCase {
    float units;
    // False gives hours and minutes, true adds the seconds: 18000 units read "05:00" or
    // "05:00:00".
    bool checkPoint;
    const char* text;
};

// 3600 units make an "hour" of text, which at 60 units a second is one real minute, so the short
// form reads as real minutes and seconds. Parts are cut and not rounded: 3599 gives "00:59". 90061
// units lose a whole day of 86400 and leave 3661, or "01:01:01".
TEST(TimerFormat, ReadsUnitsAsSecondsOfADay) {
    const FormatCase cases[] = {
        {300 * 60.0f, false, "05:00"},      // five real minutes
        {300 * 60.0f, true, "05:00:00"},
        {90.0f, true, "00:01:30"},
        {3599.0f, false, "00:59"},
        {-4.0f, false, "00:00"},            // the last tick overshoots
        {-0.0004f, true, "00:00:00"},
        {24 * 60 * 60.0f, false, "00:00"},  // whole days are lost
        {25 * 60 * 60.0f + 61.0f, true, "01:01:01"},
    };
    for (const auto& c : cases) EXPECT_EQ(Timer::Format(c.units, c.checkPoint), c.text) << c.units;
}

// A timer on its own object, with a receiver of the time-out message.
struct TimerWorld {
    Engine engine{EngineConfig{.echoLog = false}};
    Timer* timer = nullptr;
    Text* text = nullptr;
    GameObject* hurry = nullptr;
    int timesUp = 0;

    // The timer's message arrives by name, so the method is described as an op under that name.
    struct Receiver : Component {
        int* count = nullptr;
        void TimesUp() { ++*count; }
        static void Describe(TypeBuilder<Receiver>& t) { t.Op("TimesUp", &Receiver::TimesUp); }
    };

    TimerWorld() {
        RegisterGameplayTypes(engine.types());
        engine.types().Add<Receiver>("Receiver");
        auto& hub = engine.world().Create("hub");
        // The receiver counts into this struct's own field, so a TimerWorld has to stay where it
        // was built.
        hub.AddComponent<Receiver>().count = &timesUp;
        hurry = &engine.world().Create("hurry");
        auto& screen = engine.world().Create("timer");
        text = &screen.AddComponent<Text>();
        timer = &screen.AddComponent<Timer>();
        timer->TimerText = text;
        timer->gController = &hub;
        timer->HurryText = hurry;
        engine.Tick(kFrame);  // start: idle, warning blocked
    }
    // Adding a half before the cut keeps a product just under a whole number from losing a frame:
    // 5.1 seconds are 306 frames.
    void Run(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60.0f + 0.5f); ++i) engine.Tick(kFrame);
    }
};

TEST(Timer, IdleUntilStartedThenCountsSixtyUnitsASecond) {
    TimerWorld w;
    EXPECT_EQ(w.text->text, "-- : --");
    EXPECT_FALSE(w.hurry->activeSelf());
    w.timer->StartTimer(300 * 60.0f);
    EXPECT_EQ(w.text->text, "05:00");
    // Seven seconds take 420 units: 18000 becomes 17580, which is 4 hours and 53 minutes of text.
    w.Run(7.0f);
    EXPECT_NEAR(w.timer->CurrentTime, 300 * 60.0f - 7 * 60.0f, 7.0f);
    EXPECT_EQ(w.text->text, "04:53");
    w.timer->StopTimer();
    // The idle text is checked after one more frame, not straight after the stop.
    w.engine.Tick(kFrame);
    EXPECT_EQ(w.text->text, "-- : --");
}

TEST(Timer, RunsOutSlightlyNegativeAndSendsTimesUpOnce) {
    TimerWorld w;
    w.timer->StartTimer(30.0f);  // not a multiple of 7: ends at -5
    // Five steps of 7 bring 30 to -5 in about 0.6 seconds; the rest of the second would reveal
    // further counting or a second message.
    w.Run(1.0f);
    EXPECT_FLOAT_EQ(w.timer->CurrentTime, -5.0f);
    EXPECT_EQ(w.timesUp, 1);
    EXPECT_TRUE(w.engine.log().Contains("Time's Up . . . . .. . . . .  ."));
    EXPECT_TRUE(w.timer->isRunning);  // still shows the final value
    EXPECT_EQ(w.text->text, "00:00");
}

TEST(Timer, RestartWhileRunningKeepsOneTickSchedule) {
    TimerWorld w;
    w.timer->StartTimer(1000.0f);
    w.Run(0.5f);
    w.timer->StartTimer(600.0f);
    // One schedule takes about 60 units in this second and leaves 540. If the first start's
    // schedule were still alive too, about 120 would go and 480 remain, far outside the tolerance.
    w.Run(1.0f);
    EXPECT_NEAR(w.timer->CurrentTime, 540.0f, 7.0f);
}

TEST(Timer, ResetRestoresMaxWithoutRunning) {
    TimerWorld w;
    w.timer->MaxTime = 1234.0f;
    w.timer->StartTimer(50.0f);
    // Reset goes back to MaxTime, 1234, and not to the 50 of the last start; the second of frames
    // below shows that nothing counts down from there.
    w.timer->ResetTimer();
    w.timer->StopTimer();
    EXPECT_FLOAT_EQ(w.timer->CurrentTime, 1234.0f);
    w.Run(1.0f);
    EXPECT_FLOAT_EQ(w.timer->CurrentTime, 1234.0f);
}

struct HurryCase {
    float start;
    bool shown;
};

TEST(Timer, HurryWarningOpensOnlyInsideItsWindowAfterTheSceneStartBlock) {
    // The window is open at its lower end and closed at its upper one: 650 is out, 650.01 and 700
    // are in, 700.01 is out. No frame runs between start and check, so StartTimer itself has to
    // test the window.
    const HurryCase cases[] = {{700.0f, true}, {650.01f, true}, {650.0f, false}, {700.01f, false}, {100.0f, false}};
    for (const auto& c : cases) {
        TimerWorld w;
        w.Run(5.1f);  // past the start block
        w.timer->StartTimer(c.start);
        EXPECT_EQ(w.hurry->activeSelf(), c.shown) << c.start;
    }
}

TEST(Timer, HurryIsBlockedDuringTheFirstSecondsAndHidesAfterFive) {
    TimerWorld blocked;
    blocked.timer->StartTimer(690.0f);
    EXPECT_FALSE(blocked.hurry->activeSelf());

    TimerWorld w;
    w.Run(5.1f);
    w.timer->StartTimer(100000.0f);
    // Moves the time into the window by hand, to show that a running timer also opens the warning
    // on a frame and not only at its start.
    w.timer->CurrentTime = 699.0f;
    w.engine.Tick(kFrame);
    EXPECT_TRUE(w.hurry->activeSelf());
    w.Run(5.1f);
    EXPECT_FALSE(w.hurry->activeSelf());
}

}  // namespace
}  // namespace busline::test
