/*
 * Feeds pointer presses, drags and releases straight into an on-screen stick and a touch pad and
 * checks the axis values they report. With no finger down, both fall back to the input axes shared
 * through the engine, where keyboard, mouse and gamepad each store a value. The stick answers at
 * once and takes pointer positions in pixels from its centre. The pad works on the movement
 * between positions and reports it only after the next engine step.
 */
#include "AnimTestSupport.h"
#include "hud/HudTypes.h"
#include "hud/InputAxes.h"
#include "hud/Joystick.h"
#include "hud/TouchPad.h"

namespace busline::test {
namespace {

class Sticks : public ::testing::Test {
protected:
    Sticks() : engine({.echoLog = false}) {
        RegisterHudTypes(engine.types());
        // Both controls share this parent, which lets a test hide the stick by switching off the
        // object above it.
        GameObject& controls = engine.world().Create("TpcControls");
        stick = &engine.world().Create("MoveJoystick", &controls.transform()).AddComponent<Joystick>();
        stick->deadZone = 0.2f;  // a 200 px square: full deflection 100 px from the centre
        pad = &engine.world().Create("Touchpad", &controls.transform()).AddComponent<TouchPad>();
    }
    Engine engine;
    // The stick and the pad live in the engine's world and are valid only as long as the engine
    // is.
    Joystick* stick = nullptr;
    TouchPad* pad = nullptr;
};

struct DragCase {
    const char* name;
    Vec2 pointer;  // pixels from the stick's centre
    Vec2 expected;
};

class JoystickDrag : public Sticks, public ::testing::WithParamInterface<DragCase> {};

TEST_P(JoystickDrag, DeadZoneAndClamping) {
    // The press at the centre is needed first, because a drag without one is ignored.
    stick->OnPointerDown({0.0f, 0.0f});
    stick->OnDrag(GetParam().pointer);
    EXPECT_NEAR(stick->Horizontal(), GetParam().expected.x, 1e-4f);
    EXPECT_NEAR(stick->Vertical(), GetParam().expected.y, 1e-4f);
    EXPECT_LE(glm::length(stick->handlePosition()), 100.0f + 1e-3f);
}

// One divided by the square root of 2: a diagonal drag beyond the rim is cut to length 1, not to 1
// on each axis.
constexpr float kDiagonal = 0.70710678f;

// The range between dead zone and rim is stretched to 0 to 1, so there is no jump at the edge: 60
// px gives (60 - 20) / (100 - 20) = 0.5. The dead zone is round: (12, 12) is about 17 px from the
// centre and still reads zero.
INSTANTIATE_TEST_SUITE_P(Pointer, JoystickDrag,
                         ::testing::Values(DragCase{"Centre", {0, 0}, {0, 0}}, DragCase{"InsideDeadZone", {15, 0}, {0, 0}},
                                           DragCase{"EdgeOfDeadZone", {20, 0}, {0, 0}},
                                           DragCase{"HalfwayPastDeadZone", {60, 0}, {0.5f, 0}},
                                           DragCase{"FullRight", {100, 0}, {1, 0}}, DragCase{"BeyondRim", {300, 0}, {1, 0}},
                                           DragCase{"Down", {0, -60}, {0, -0.5f}},
                                           DragCase{"DiagonalBeyondRim", {300, 300}, {kDiagonal, kDiagonal}},
                                           DragCase{"SmallDiagonalInsideDeadZone", {12, 12}, {0, 0}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Sticks, TouchAndRelease) {
    EXPECT_FALSE(stick->isTouched());
    stick->OnDrag({100.0f, 0.0f});  // no press first: ignored
    EXPECT_EQ(stick->Horizontal(), 0.0f);
    // The press alone deflects the stick, with no drag needed.
    stick->OnPointerDown({100.0f, 0.0f});
    EXPECT_TRUE(stick->isTouched());
    EXPECT_EQ(stick->Horizontal(), 1.0f);
    EXPECT_EQ(stick->handlePosition(), Vec2(100.0f, 0.0f));
    // The release position is still at the rim, yet value and handle both return to the centre.
    stick->OnPointerUp({100.0f, 0.0f});
    EXPECT_FALSE(stick->isTouched());
    EXPECT_EQ(stick->Horizontal(), 0.0f);
    EXPECT_EQ(stick->handlePosition(), Vec2(0.0f));
}

TEST_F(Sticks, HandleRangeAndAxisRestriction) {
    stick->handleRange = 0.5f;
    stick->axes = JoystickAxes::HorizontalOnly;
    stick->OnPointerDown({300.0f, 300.0f});
    // The range of 0.5 halves the handle's travel to 50 px while the value still reaches 1. The
    // vertical part is dropped before clamping, as otherwise the diagonal would leave x at about
    // 0.71.
    EXPECT_EQ(stick->handlePosition(), Vec2(50.0f, 0.0f));
    EXPECT_EQ(stick->Direction(), Vec2(1.0f, 0.0f));
}

TEST_F(Sticks, HidingTheStickReleasesIt) {
    stick->OnPointerDown({100.0f, 0.0f});
    // The parent is switched off, not the stick, so the release has to reach it through the
    // hierarchy.
    stick->gameObject().transform().parent()->gameObject().SetActive(false);
    EXPECT_FALSE(stick->isTouched());
    EXPECT_EQ(stick->Horizontal(), 0.0f);
}

TEST_F(Sticks, InputAxesDriveTheUntouchedStick) {
    InputAxes& input = InputAxes::Of(engine);
    input.SetAxis("Vertical", 1.0f, InputSource::Keyboard);  // W held
    EXPECT_EQ(stick->Vertical(), 1.0f);
    input.SetAxis("Horizontal", 0.6f, InputSource::Gamepad);
    // A zero from one source must not cancel the 0.6 that another still holds.
    input.SetAxis("Horizontal", 0.0f, InputSource::Keyboard);
    // W plus a right stick: the direction keeps its angle and never exceeds full deflection.
    const Vec2 both = stick->Direction();
    // The raw pair (0.6, 1) has a length of about 1.17 and is scaled down to roughly (0.51, 0.86).
    EXPECT_NEAR(glm::length(both), 1.0f, 1e-5f);
    EXPECT_NEAR(both.x / both.y, 0.6f, 1e-5f);

    input.SetAxis("Vertical", 0.0f);
    // 0.15 is below the stick's dead zone of 0.2, which applies to the input axes as well as to a
    // finger.
    input.SetAxis("Horizontal", 0.15f, InputSource::Gamepad);  // a resting stick's drift
    EXPECT_EQ(stick->Direction(), Vec2(0.0f));

    input.SetAxis("Horizontal", -1.0f, InputSource::Gamepad);
    stick->OnPointerDown({0.0f, 100.0f});  // a finger on the stick wins
    EXPECT_EQ(stick->Direction(), Vec2(0.0f, 1.0f));
    stick->OnPointerUp({0.0f, 100.0f});
    // The gamepad value was hidden during the touch, not lost, so it is back as soon as the finger
    // lifts.
    EXPECT_EQ(stick->Horizontal(), -1.0f);
    stick->useInputAxes = false;
    EXPECT_EQ(stick->Horizontal(), 0.0f);
}

TEST_F(Sticks, AxesTakeTheStrongestSourceAndClamp) {
    InputAxes& input = InputAxes::Of(engine);
    EXPECT_EQ(&InputAxes::Of(engine), &input);
    input.SetAxis("Horizontal", -0.4f, InputSource::Mouse);
    input.SetAxis("Horizontal", 0.3f, InputSource::Gamepad);
    // Strength is judged by size without the sign, so -0.4 beats 0.3 and keeps its sign.
    EXPECT_FLOAT_EQ(input.GetAxis("Horizontal"), -0.4f);
    input.SetAxis("Horizontal", 7.0f, InputSource::Keyboard);
    EXPECT_EQ(input.GetAxis("Horizontal"), 1.0f);
    EXPECT_EQ(input.GetAxis("Unknown"), 0.0f);
}

TEST_F(Sticks, ButtonPressesLastOneFrame) {
    InputAxes& input = InputAxes::Of(engine);
    input.SetButton("Jump", true);
    EXPECT_TRUE(input.GetButtonDown("Jump"));
    // The step ends the frame of the press: the button stays held, but GetButtonDown turns false.
    engine.Tick(kFrame);
    EXPECT_TRUE(input.GetButton("Jump"));
    EXPECT_FALSE(input.GetButtonDown("Jump"));
    input.SetButton("Jump", false);
    EXPECT_TRUE(input.GetButtonUp("Jump"));
    EXPECT_FALSE(input.GetButton("Jump"));
}

TEST_F(Sticks, TouchPadReportsThePreviousFramesDrag) {
    engine.Tick(kFrame);
    pad->OnPointerDown({500.0f, 300.0f});
    pad->OnDrag({505.0f, 300.0f});
    pad->OnDrag({510.0f, 296.0f});
    EXPECT_EQ(pad->Delta(), Vec2(0.0f));  // gathered for the coming frame
    engine.Tick(kFrame);
    EXPECT_TRUE(pad->isTouched());
    // The two drags add up to 510 - 500 = 10 px across and 296 - 300 = -4 px vertically, scaled by
    // 0.05 per pixel to 0.5 and -0.2.
    EXPECT_NEAR(pad->Horizontal(), 10.0f * 0.05f, 1e-5f);
    EXPECT_NEAR(pad->Vertical(), -4.0f * 0.05f, 1e-5f);
    engine.Tick(kFrame);  // finger held still
    EXPECT_EQ(pad->Delta(), Vec2(0.0f));

    pad->OnDrag({600.0f, 296.0f});
    engine.Tick(kFrame);
    // 90 px times 0.05 would be 4.5.
    EXPECT_EQ(pad->Horizontal(), 1.0f);  // clamped
    pad->OnPointerUp({600.0f, 296.0f});
    EXPECT_FALSE(pad->isTouched());
}

TEST_F(Sticks, UntouchedPadReadsTheMouse) {
    InputAxes& input = InputAxes::Of(engine);
    input.SetAxis("Mouse X", 0.25f, InputSource::Mouse);
    EXPECT_FLOAT_EQ(pad->Horizontal(), 0.25f);
    pad->OnPointerDown({0.0f, 0.0f});
    // The mouse axis still holds 0.25, but a finger on the pad shuts it out even before it moves.
    EXPECT_EQ(pad->Horizontal(), 0.0f);
}

}  // namespace
}  // namespace busline::test
