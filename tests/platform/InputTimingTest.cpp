/*
 * Compares when queued device input and a scripted press take effect within an engine tick. Events
 * are pushed between frames and delivered by the next tick, after its fixed steps and before
 * Update; the trace in Scene records that order for the assertions.
 */
#include <gtest/gtest.h>

#include <vector>

#include "InputTimingScene.h"

namespace busline::test {
namespace {

TEST(InputTiming, DeviceInputAndThePilotActAtTheSameMomentOfTheTick) {
    struct Case {
        const char* what;
        std::vector<InputEvent> events;
    };
    const Vec2 middle{640.0f, 360.0f};
    const Case cases[] = {
        {"a click", {PointerAt(PointerPhase::Down, middle, EventSystem::kMouse), PointerAt(PointerPhase::Up, middle, EventSystem::kMouse)}},
        {"a tap", {PointerAt(PointerPhase::Down, middle, 0), PointerAt(PointerPhase::Up, middle, 0)}},
        {"Enter on the focused button", {KeyEvent("Return", true), KeyEvent("Return", false)}},
    };
    Scene piloted("pilot");
    piloted.pilot->pressNow = true;
    piloted.Frame();
    const Moment pilots = MomentOf(piloted.trace, "click");
    // The pilot's count of Updates is not compared, because it presses from inside Update.
    EXPECT_EQ(pilots.fixedBefore, 2);
    EXPECT_FALSE(pilots.afterLate);

    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Scene scene(c.what);
        // Push only queues the event. The click comes out of the tick in Frame.
        for (const InputEvent& e : c.events) scene.engine->input().Push(e);
        EXPECT_TRUE(scene.trace.empty()) << "nothing runs between the frames";
        scene.Frame();
        const Moment device = MomentOf(scene.trace, "click");
        EXPECT_EQ(device.fixedBefore, pilots.fixedBefore) << "after the frame's fixed steps, as the pilot's";
        EXPECT_EQ(device.updatesBefore, 0) << "before any Update";
        EXPECT_FALSE(device.afterLate);
        EXPECT_EQ(scene.engine->input().pending(), 0u);
    }
}

// A held key reaches the physics steps when an autopilot's axis would: from
// the frame after the one that saw it in Update.
TEST(InputTiming, AHeldKeyIsSeenFromUpdateOnLikeThePilotsInput) {
    Scene scene("held");
    scene.engine->input().Push(KeyEvent("Z", true));
    scene.Frame();
    scene.Frame();
    // The first two steps run before the key is delivered, so only the second frame's steps see it
    // held.
    const Trace want{"fixed", "fixed", "update held", "late", "fixed held", "fixed held", "update held", "late"};
    EXPECT_EQ(scene.trace, want);
}

}  // namespace
}  // namespace busline::test
