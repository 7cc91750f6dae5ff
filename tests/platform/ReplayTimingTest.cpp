/*
 * Records a short session with one click and one held key, then feeds the recording to a new scene
 * and expects the same order of events. Recorder and player each begin a frame before the engine
 * ticks it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>

#include "InputTimingScene.h"
#include "gameplay/ReplayPlayer.h"
#include "gameplay/ReplayRecorder.h"

namespace busline::test {
namespace {

// A windowed session's clicks are recorded where the tick delivered them and
// replayed there: the replay's click comes at the recorded moment.
TEST(InputTiming, AReplayPutsARecordedClickBackAtItsMomentOfTheTick) {
    const Vec2 middle{640.0f, 360.0f};
    std::string tape;
    Moment recorded;
    {
        Scene scene("record");
        ReplayHeader header;
        header.gameVersion = "test";
        ReplayRecorder recorder(*scene.engine, header);
        for (int frame = 0; frame < 3; ++frame) {
            // Input in the middle frame leaves a full frame before it, so a replay that clicks too
            // early or late gives different counts.
            if (frame == 1) {
                scene.engine->input().Push(PointerAt(PointerPhase::Down, middle, EventSystem::kMouse));
                scene.engine->input().Push(PointerAt(PointerPhase::Up, middle, EventSystem::kMouse));
                scene.engine->input().Push(KeyEvent("Z", true));
            }
            // Takes the same delta that Frame passes to the tick.
            recorder.BeginFrame(2.0f / 60.0f);
            scene.Frame();
        }
        recorded = MomentOf(scene.trace, "click");
        tape = recorder.Finish(0);
    }
    Scene scene("replay");
    ReplayPlayer player(*scene.engine, ReplayReader(tape, "test.replay"));
    while (const std::optional<float> delta = player.BeginFrame({})) scene.engine->Tick(*delta);
    EXPECT_EQ(MomentOf(scene.trace, "click"), recorded);
    EXPECT_EQ(recorded.updatesBefore, 1) << "in the second frame, before its Update";
    // Of six fixed steps, only the third frame's two come after the key.
    EXPECT_EQ(std::count(scene.trace.begin(), scene.trace.end(), "fixed held"), 2) << "the key held from the second frame's Update on";
}

}  // namespace
}  // namespace busline::test
