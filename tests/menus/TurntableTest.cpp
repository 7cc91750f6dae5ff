/*
 * Checks a camera that circles a target: how pointer events start and end a drag, how a drag or
 * the idle spin turns the yaw, and where the camera then stands. Pointer events are passed
 * straight to the component, and a frame step afterwards lets it turn and move the camera. Whether
 * a drag is under way is a flag held per engine and not per turntable. The last test covers the
 * angle and screen area calculations without an engine.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/Engine.h"
#include "core/GameObject.h"
#include "core/TypeRegistry.h"
#include "menus/RG_RotateAround.h"

namespace busline {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// A turntable camera circling a target at the origin on a 1280x720 screen.
class TurntableTest : public ::testing::Test {
protected:
    TurntableTest() : engine_({.echoLog = false}) {
        engine_.types().Add<RG_RotateAround>("RG_RotateAround");  // its scheduled "StartCounting"
        target = &engine_.world().Create("Bus").transform();
        GameObject& camera = engine_.world().Create("Camera");
        camera.transform().setRotation(RG_RotateAround::Orbit(10.0f, 30.0f));
        turntable = &camera.AddComponent<RG_RotateAround>();
        turntable->target = target;
        turntable->xMinLimit = -360.0f;
        turntable->xMaxLimit = 360.0f;
        Step();
    }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine_.Tick(kFrame);
    }
    bool dragging() { return RG_RotateAround::isDrag(engine_); }
    // Pointer -1 is the mouse, and numbers from 0 up are touches.
    static PointerEvent At(Vec2 position, int pointer = -1, Vec2 delta = {0.0f, 0.0f}) {
        PointerEvent e;
        e.pointerId = pointer;
        e.position = position;
        e.delta = delta;
        return e;
    }
    // Down at `from`, one drag event at `to`.
    void Drag(Vec2 from, Vec2 to, int pointer = -1) {
        turntable->OnPointerDown(At(from, pointer));
        turntable->OnDrag(At(to, pointer, to - from));
    }
    Vec3 OrbitPosition() const {
        // The place on the circle before any height or shift is applied: `distance` behind the
        // target along the view direction given by pitch and yaw.
        return RG_RotateAround::Orbit(turntable->pitch(), turntable->yaw()) * Vec3(0.0f, 0.0f, -turntable->distance) + target->position();
    }

    Engine engine_;
    Transform* target = nullptr;
    RG_RotateAround* turntable = nullptr;
};

struct DragStart {
    const char* where;
    Vec2 position;
    bool takesControl;
};

TEST_F(TurntableTest, OnlyDragsOnTheRightHalfAwayFromTheEdgesTakeControl) {
    const std::vector<DragStart> cases = {
        {"left half", {600, 300}, false},       {"right half", {700, 300}, true},
        {"near the right edge", {1185, 300}, false}, {"near the bottom", {700, 110}, false},
        {"just above the bottom strip", {700, 121}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        RG_RotateAround::isDrag(engine_) = false;
        // The press is the same in each case, so the position of the drag event is what decides.
        // The area ends at 1180 across and begins at 120 up, which leaves out 1185 and 110 but
        // takes in 121.
        Drag({640, 360}, c.position);
        EXPECT_EQ(dragging(), c.takesControl);
        turntable->OnPointerUp(At({640, 360}));  // a tap: hands back at once
    }
}

TEST_F(TurntableTest, ATapEndsTheDragAtOnceAndALongDragShortlyAfterRelease) {
    Drag({800, 300}, {850, 340});
    ASSERT_TRUE(dragging());
    // A tap is judged by the horizontal way from press to release: 803 - 800 = 3, although the
    // pointer went as far as 850 in between and ended 40 pixels away vertically.
    turntable->OnPointerUp(At({803, 340}));  // under 5 pixels across
    EXPECT_FALSE(dragging());

    Drag({800, 300}, {850, 340});
    turntable->OnPointerUp(At({850, 340}));
    EXPECT_TRUE(dragging()) << "still the player's for a moment";
    // Four frames are about 0.07 seconds, by which time the delayed release must have run.
    Step(4);
    EXPECT_FALSE(dragging());
}

TEST_F(TurntableTest, ASecondFingerEndsTheDrag) {
    Drag({800, 300}, {850, 340}, 0);
    ASSERT_TRUE(dragging());
    turntable->OnPointerDown(At({900, 300}, 1));
    EXPECT_FALSE(dragging());
}

TEST_F(TurntableTest, DraggingTurnsByThePointersMovement) {
    Step();
    const float before = turntable->yaw();
    Drag({800, 300}, {810, 300});  // the mouse, 10 pixels right
    Step();
    // Ten pixels of mouse movement come to 10 * 0.1 * 250 * 0.02 = 5 degrees; the same movement by
    // touch comes to 10 * 250 * 0.008 = 20.
    EXPECT_NEAR(turntable->yaw() - before, 10 * 0.1f * 250 * 0.02f, 1e-3f);

    const float mid = turntable->yaw();
    turntable->OnPointerUp(At({810, 300}));
    Drag({800, 300}, {810, 300}, 0);  // a touch turns faster
    Step();
    EXPECT_NEAR(turntable->yaw() - mid, 10 * 250 * 0.008f, 1e-3f);
}

TEST_F(TurntableTest, TheIdleSpinStopsAtTheYawLimit) {
    turntable->xMaxLimit = 80.0f;
    turntable->rotationSpeed = 20.0f;  // 100 degrees a second
    // From a yaw of about 30 the spin reaches 80 after roughly half a second, so a full second
    // would overshoot without the limit.
    Step(60);
    EXPECT_FLOAT_EQ(turntable->yaw(), 80.0f);
    Step(10);
    EXPECT_FLOAT_EQ(turntable->yaw(), 80.0f);
}

TEST_F(TurntableTest, TheCameraStaysTwoMetresUpAndShiftsAlongZOnlyWhileIdle) {
    turntable->rotationSpeed = 1.0f;
    Step(3);
    Vec3 p = turntable->transform().position();
    EXPECT_FLOAT_EQ(p.y, 2.0f);
    EXPECT_NEAR(p.z, OrbitPosition().z + 2.5f, 1e-4f);
    EXPECT_NEAR(p.x, OrbitPosition().x, 1e-4f);

    // One pixel is enough to take control, which removes the idle shift of 2.5 along z but keeps
    // the fixed height.
    Drag({800, 300}, {801, 300});
    Step();
    p = turntable->transform().position();
    EXPECT_FLOAT_EQ(p.y, 2.0f);
    EXPECT_NEAR(p.z, OrbitPosition().z, 1e-4f);
}

TEST_F(TurntableTest, WithoutATargetTheCameraDoesNotMove) {
    turntable->target = nullptr;
    turntable->rotationSpeed = 5.0f;
    const Vec3 before = turntable->transform().position();
    Step(10);
    EXPECT_EQ(turntable->transform().position(), before);
}

TEST(TurntableAngles, ClampWrapsOnceThenLimits) {
    struct Case {
        float angle, min, max, expected;
    };
    // One turn is added or taken off before limiting: -370 becomes -10, and -400 becomes -40 and
    // is then raised to -20. With -730 a single turn gives -370, which stays because the limits
    // allow it.
    for (const Case& c : std::vector<Case>{{-370, -360, 360, -10}, {370, -360, 360, 10}, {100, -20, 80, 80}, {-400, -20, 80, -20},
                                           {45, -20, 80, 45}, {-730, -720, 720, -370}}) {
        EXPECT_FLOAT_EQ(RG_RotateAround::ClampAngle(c.angle, c.min, c.max), c.expected) << c.angle;
    }
    const Rect area = RG_RotateAround::MotionStartingArea(1281, 720);
    EXPECT_FLOAT_EQ(area.min.x, 640.0f) << "half the width, rounded down";
    EXPECT_FLOAT_EQ(area.width(), 540.0f);
    EXPECT_FLOAT_EQ(area.min.y, 120.0f);
    // From 120 the area reaches 740, past the top of a 720 pixel screen, so no strip is cut off
    // there.
    EXPECT_FLOAT_EQ(area.height(), 620.0f);
}

}  // namespace
}  // namespace busline
