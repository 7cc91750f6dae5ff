/*
 * Drives the on-screen driving controls with simulated fingers, axes and key bindings, and checks
 * both what they report and what they draw. Pedals and wheel reach a DrivingControls object
 * through bindings by operation name, so a pointer event travels from the EventSystem to the
 * control and on into the input that the tests read. Finger ids matter throughout: a control has
 * to keep track of which finger holds it. Results that depend on time or on a per-frame refresh
 * are read after Frame, while pointer results are read at once. The gauge gradient and key cap
 * text are plain functions tested without the fixture.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "UiFixture.h"
#include "hud/HudTypes.h"
#include "hud/InputAxes.h"
#include "hud/Joystick.h"
#include "hud/SteeringControlsSwitch.h"
#include "hud/SteeringSettings.h"
#include "hud/TiltIndicator.h"
#include "ui/EventSystem.h"
#include "ui/GaugeGradient.h"
#include "ui/HoldButton.h"
#include "ui/Image.h"
#include "ui/KeyHint.h"
#include "ui/KeyShortcut.h"
#include "ui/Slider.h"
#include "ui/StickPointerInput.h"
#include "ui/Text.h"
#include "ui/TouchWheel.h"
#include "vehicle/DrivingControls.h"

namespace busline::test {
namespace {

// The driving screen's on-screen controls wired the way the gameplay scene
// wires them: bindings by operation name to a DrivingControls object.
class HudControlsTest : public UiFixture {
protected:
    // The canvas member is initialised after the UiFixture base and before this body runs, so the
    // world must be usable by the time the base is constructed.
    HudControlsTest() {
        RegisterHudTypes(engine().types());
        engine().types().Add<DrivingControls>("DrivingControls");
        events = &world().Create("EventSystem").AddComponent<EventSystem>();
        controls = &world().Create("VehicleInput").AddComponent<DrivingControls>();
    }
    // The operation has to be one that DrivingControls registers under that string. The argument
    // stays empty, so for SetWheel the wheel's own value is passed on.
    UiBinding Bind(const std::string& op) { return {&controls->gameObject(), "DrivingControls", op, {}}; }
    // Builds a 100 px square pedal. The Image gives the raycast something to hit, and the two
    // bindings set and clear one input flag.
    HoldButton& Pedal(const std::string& name, Vec2 centre, const std::string& down, const std::string& up) {
        GameObject& o = MakeRect(name, canvas, centre, {100, 100});
        o.AddComponent<Image>();
        auto& pedal = o.AddComponent<HoldButton>();
        pedal.onDown = {Bind(down)};
        pedal.onUp = {Bind(up)};
        return pedal;
    }
    // The rectangle puts the centre at 300,300 with the rim 100 px out, which the drag table below
    // relies on.
    TouchWheel& Wheel() {
        GameObject& o = MakeRect("Wheel", canvas, {300, 300}, {200, 200});
        o.AddComponent<Image>();
        auto& wheel = o.AddComponent<TouchWheel>();
        wheel.onValueChanged = {Bind("SetWheel")};
        return wheel;
    }
    void Frame(float seconds = 1.0f / 60.0f) { engine().Tick(seconds); }

    GameObject& canvas = MakeCanvas("HUD");
    EventSystem* events = nullptr;
    DrivingControls* controls = nullptr;
};

TEST_F(HudControlsTest, PedalsHoldWhilePressedByAnyFingerAndLetGoWhereverReleased) {
    HoldButton& accelerator = Pedal("Accelerator", {1150, 100}, "AccelerateDown", "AccelerateUp");
    HoldButton& brake = Pedal("Brake", {1030, 100}, "BrakeDown", "BrakeUp");
    // A reference, not a copy, so each check sees the input as it is at that moment.
    const DriverInput& in = controls->input;

    events->PointerDown({1150, 100}, 0);
    EXPECT_TRUE(in.accelerate);
    events->PointerDown({1030, 100}, 1);  // both feet at once
    EXPECT_TRUE(in.accelerate && in.brake);
    events->PointerMove({600, 400}, 0);  // sliding off does not let go...
    EXPECT_TRUE(in.accelerate);
    events->PointerUp({600, 400}, 0);  // ...lifting the finger does, wherever
    EXPECT_FALSE(in.accelerate);
    EXPECT_TRUE(in.brake);

    events->PointerDown({1150, 100}, 2);
    events->PointerDown({1160, 110}, 3);  // a second finger on the same pedal
    events->PointerUp({1150, 100}, 2);
    EXPECT_TRUE(in.accelerate) << "held until the last finger lifts";
    EXPECT_TRUE(accelerator.isHeld());

    // Finger 1 is still down and no PointerUp is sent, so hiding the pedal must itself release the
    // brake.
    brake.gameObject().SetActive(false);  // the driving screen closes under the foot
    EXPECT_FALSE(in.brake);
    // Disabled while finger 3 still holds it. The release must get through all the same, or the
    // bus would go on accelerating.
    accelerator.interactable = false;
    events->PointerUp({1160, 110}, 3);
    EXPECT_FALSE(in.accelerate);
    events->PointerDown({1150, 100}, 4);
    EXPECT_FALSE(in.accelerate) << "a disabled pedal does nothing";
}

TEST_F(HudControlsTest, WheelTurnsWithTheDragAndSpringsBack) {
    TouchWheel& wheel = Wheel();
    // The centre is at 300,300; each step drags round it, clockwise to the right.
    const struct {
        // Where the pointer goes next. Here y grows upwards, so 300,200 lies below the centre.
        Vec2 to;
        // The expected angle after the move, positive when turned clockwise.
        float degrees;
    } drags[] = {
        {{300, 200}, 90.0f},    // right edge to the bottom: a quarter turn right
        {{200, 300}, 180.0f},   // on to the left: full lock
        {{300, 400}, 180.0f},   // beyond full lock it stays there
        {{300, 305}, 180.0f},   // the dead centre turns nothing...
        {{200, 300}, 180.0f},   // ...and the grip resumes where the pointer comes out, without a jump
        {{300, 200}, 90.0f},    // back a quarter
        {{400, 300}, 0.0f},
        {{300, 400}, -90.0f},   // and on, left of where it started
    };
    // Grabbing the rim turns nothing by itself; only the sweep from this point counts. Its
    // distance from the centre, 90 px here and 100 px later, makes no difference.
    events->PointerDown({390, 300});  // on the right of the rim
    for (const auto& d : drags) {
        // The angle builds up from move to move, so the rows depend on their order. The point
        // 300,400 expects 180 when reached past full lock, but -90 when reached from the right.
        events->PointerMove(d.to);
        EXPECT_NEAR(wheel.angle(), d.degrees, 0.01f) << "to " << d.to.x << "," << d.to.y;
        // The bus receives a fraction of maxDegrees and not degrees, with left turns negative.
        EXPECT_NEAR(controls->input.wheel, d.degrees / wheel.maxDegrees, 1e-4f);
        // The drawn rim follows: clockwise on screen.
        const Vec3 right = wheel.transform().right();
        // Mathematical angles grow counter-clockwise, hence the minus sign: a turn of 90 should
        // leave the right vector pointing down, at 0,-1.
        const float a = glm::radians(-d.degrees);
        // Comparing directions instead of angles avoids a false mismatch at full lock, where 180
        // and -180 are the same position.
        EXPECT_NEAR(glm::distance(Vec2(right), Vec2(std::cos(a), std::sin(a))), 0.0f, 1e-3f) << "to " << d.to.x << "," << d.to.y;
    }
    Frame(0.1f);
    EXPECT_NEAR(wheel.angle(), -90.0f, 0.01f) << "held, it stays";
    events->PointerUp({400, 300});
    Frame(0.1f);
    // One 0.1 s tick moves the wheel from -90 towards zero by a tenth of its return speed.
    EXPECT_NEAR(wheel.angle(), -90.0f + wheel.returnDegreesPerSecond * 0.1f, 0.5f) << "let go, it springs back";
    // Another half second must be enough to arrive, and the wheel has to stop at exactly 0 without
    // swinging past it.
    for (int i = 0; i < 30; ++i) Frame();
    EXPECT_FLOAT_EQ(wheel.angle(), 0.0f);
    EXPECT_FLOAT_EQ(controls->input.wheel, 0.0f) << "and the bus steers straight again";
}

TEST_F(HudControlsTest, TheChosenModeShowsItsSetOnly) {
    GameObject& holder = MakeRect("Steering", canvas, {200, 200}, {400, 400});
    auto& steering = holder.AddComponent<SteeringControlsSwitch>();
    steering.buttons = &MakeRect("Buttons", holder, {0, 0}, {10, 10});
    steering.wheel = &MakeRect("Wheel", holder, {0, 0}, {10, 10});
    steering.tilt = &MakeRect("Tilt", holder, {0, 0}, {10, 10});
    // Each mode differs from the one before, so every round has to hide one set as well as show
    // another.
    for (SteeringMode mode : {SteeringMode::Wheel, SteeringMode::Tilt, SteeringMode::Buttons}) {
        SteeringSettings::Of(engine()).setMode(mode);
        Frame();
        EXPECT_EQ(steering.buttons->activeSelf(), mode == SteeringMode::Buttons) << int(mode);
        EXPECT_EQ(steering.wheel->activeSelf(), mode == SteeringMode::Wheel) << int(mode);
        EXPECT_EQ(steering.tilt->activeSelf(), mode == SteeringMode::Tilt) << int(mode);
    }
}

TEST_F(HudControlsTest, TiltIndicatorLeansWithTheTilt) {
    GameObject& o = MakeRect("Tilt", canvas, {200, 100}, {80, 80});
    auto& indicator = o.AddComponent<TiltIndicator>();
    InputAxes::Of(engine()).SetAxis("Tilt", 0.5f, InputSource::Gamepad);
    Frame();
    const Vec3 right = o.transform().right();
    // Half tilt gives half of maxDegrees. The angle is negative because atan2 counts
    // counter-clockwise and the lean is clockwise.
    EXPECT_NEAR(glm::degrees(std::atan2(right.y, right.x)), -0.5f * indicator.maxDegrees, 0.01f) << "right tilt leans clockwise";
}

TEST_F(HudControlsTest, StickFollowsTheFingerFromItsCentre) {
    GameObject& o = MakeRect("MoveJoystick", canvas, {200, 200}, {200, 200});
    o.AddComponent<Image>();
    auto& stick = o.AddComponent<Joystick>();
    // Matches the rectangle, so full deflection is 100 px from the centre, and the touch at 250 is
    // 50 / 100 = 0.5.
    stick.size = {200, 200};
    // Without a dead zone the readings are the plain proportion, which keeps the expected numbers
    // simple.
    stick.deadZone = 0.0f;
    auto& input = o.AddComponent<StickPointerInput>();
    GameObject& knob = MakeRect("Knob", o, {0, 0}, {60, 60});
    input.handle = knob.GetComponent<RectTransform>();

    events->PointerDown({250, 200}, 0);  // half way to the right edge
    EXPECT_NEAR(stick.Horizontal(), 0.5f, 1e-4f);
    events->PointerDown({200, 300}, 1);  // another finger elsewhere on it is ignored
    // The first finger owns the stick until it lifts, so this move must not pull the reading
    // upwards.
    events->PointerMove({200, 300}, 1);
    EXPECT_NEAR(stick.Horizontal(), 0.5f, 1e-4f);
    events->PointerMove({200, 400}, 0);  // beyond the edge: full deflection up
    EXPECT_NEAR(stick.Vertical(), 1.0f, 1e-4f);
    Frame();
    // The knob is placed during the tick and stops at the edge, 100 px up, though the finger is
    // 200 px away.
    EXPECT_NEAR(knob.GetComponent<RectTransform>()->anchoredPosition.y, 100.0f, 1e-3f);
    events->PointerUp({200, 400}, 0);
    EXPECT_EQ(stick.Direction(), Vec2(0.0f));
}

// The fraction is the value's place in the range: 125 in 50..150 gives 75 / 100 = 0.75.
struct SliderFillCase {
    float min, max, value, fraction;
};

TEST_F(HudControlsTest, SliderFillAndHandleFollowTheValue) {
    GameObject& o = MakeRect("Fuel", canvas, {200, 100}, {200, 20});
    GameObject& fill = MakeRect("Fill", o, {0, 0}, {0, 0});
    GameObject& handle = MakeRect("Handle", o, {0, 0}, {20, 0});
    auto* fillRect = fill.GetComponent<RectTransform>();
    auto* handleRect = handle.GetComponent<RectTransform>();
    // The height is set here once; the slider may write only the horizontal anchors, which is
    // checked after the loop.
    fillRect->anchorMax = {0.0f, 1.0f};
    auto& slider = o.AddComponent<Slider>();
    slider.fillRect = fillRect;
    slider.handleRect = handleRect;
    // -5 is held at the minimum, and the empty range 3..3 must give 0 instead of dividing by zero.
    const SliderFillCase cases[] = {{0, 100, 25, 0.25f}, {0, 100, 100, 1.0f}, {0, 100, -5, 0.0f}, {50, 150, 125, 0.75f}, {3, 3, 3, 0.0f}};
    for (const auto& c : cases) {
        slider.minValue = c.min;
        slider.maxValue = c.max;
        // Skips the callback but still moves the fill and handle, and does so without a tick.
        slider.SetValueWithoutNotify(c.value);
        EXPECT_FLOAT_EQ(fillRect->anchorMin.x, 0.0f);
        EXPECT_FLOAT_EQ(fillRect->anchorMax.x, c.fraction) << c.value;
        EXPECT_FLOAT_EQ(handleRect->anchorMin.x, c.fraction);
        // Both horizontal anchors meet at the value, so the handle moves along the bar and keeps
        // its own width.
        EXPECT_FLOAT_EQ(handleRect->anchorMax.x, c.fraction);
    }
    EXPECT_FLOAT_EQ(fillRect->anchorMax.y, 1.0f) << "the height stays as authored";
    // On screen the fill covers the slider from its left edge to the value.
    slider.minValue = 0;
    slider.maxValue = 100;
    slider.setValue(40);
    const Rect bar = RectTransform::ScreenRectOf(o, {1280, 720});
    const Rect shown = RectTransform::ScreenRectOf(fill, {1280, 720});
    EXPECT_FLOAT_EQ(shown.min.x, bar.min.x);
    // The fill has no size of its own, so its anchors alone make it 40 / 100 of the bar.
    EXPECT_FLOAT_EQ(shown.width(), bar.width() * 0.4f);
}

TEST(GaugeGradient, BlendsEvenlySpacedColours) {
    // Three colours sit at 0, 0.5 and 1. At 0.25 the sample is halfway from red to yellow, so
    // green is 0.5; positions outside 0..1 take the nearest end colour.
    const std::vector<Color> redYellowGreen{{1, 0, 0, 1}, {1, 1, 0, 1}, {0, 1, 0, 1}};
    const struct {
        float t;
        Color expected;
    } cases[] = {{0.0f, {1, 0, 0, 1}}, {0.25f, {1, 0.5f, 0, 1}}, {0.5f, {1, 1, 0, 1}}, {1.0f, {0, 1, 0, 1}}, {7.0f, {0, 1, 0, 1}}, {-1.0f, {1, 0, 0, 1}}};
    for (const auto& c : cases) {
        const Color got = GaugeGradient::Sample(redYellowGreen, c.t);
        EXPECT_NEAR(got.r, c.expected.r, 1e-5f) << c.t;
        EXPECT_NEAR(got.g, c.expected.g, 1e-5f) << c.t;
        EXPECT_NEAR(got.b, c.expected.b, 1e-5f) << c.t;
    }
    // With no colours the result is opaque white, and a single colour is returned for any
    // position.
    EXPECT_EQ(GaugeGradient::Sample({}, 0.5f), (Color{1, 1, 1, 1}));
    EXPECT_EQ(GaugeGradient::Sample({{0, 0, 1, 1}}, 0.9f), (Color{0, 0, 1, 1}));
}

TEST_F(HudControlsTest, KeyCapsShowTheBoundKeyOfTheirButton) {
    // Two keys are bound, and the cap is expected to show the first one, in upper case.
    InputAxes::Of(engine()).SetKeys("Headlights", {"h", "KP 5"});
    InputAxes::Of(engine()).SetKeys("Brake", {"Space"});
    GameObject& lights = MakeRect("Lights", canvas, {600, 50}, {72, 72});
    lights.AddComponent<KeyShortcut>().action = "Headlights";
    // The return type is spelled out because a deduced one would drop the reference and try to
    // copy the object.
    auto cap = [&](GameObject& parent, const std::string& action) -> GameObject& {
        GameObject& o = MakeRect("Key", parent, {0, 0}, {26, 20});
        o.AddComponent<Image>();
        o.AddComponent<Text>();
        o.AddComponent<KeyHint>().action = action;
        return o;
    };
    // With an empty action the hint takes the action from the KeyShortcut on its parent, here
    // Headlights.
    GameObject& fromShortcut = cap(lights, "");
    GameObject& brake = cap(canvas, "Brake");
    GameObject& unbound = cap(canvas, "Horn");
    Frame();
    EXPECT_EQ(fromShortcut.GetComponent<Text>()->text, "H");
    EXPECT_EQ(brake.GetComponent<Text>()->text, "Space");
    EXPECT_GT(brake.GetComponent<RectTransform>()->sizeDelta.x, fromShortcut.GetComponent<RectTransform>()->sizeDelta.x) << "long names get a wider cap";
    EXPECT_EQ(unbound.GetComponent<Text>()->text, "");
    // Only the Image is switched off; the hint itself has to keep working, since a key bound later
    // must bring the cap back.
    EXPECT_FALSE(unbound.GetComponent<Image>()->enabled()) << "no key, no cap";

    InputAxes::Of(engine()).SetKeys("Horn", {"Return"});  // bindings loaded later still show
    Frame();
    EXPECT_EQ(unbound.GetComponent<Text>()->text, "Enter");
    EXPECT_TRUE(unbound.GetComponent<Image>()->enabled());

    brake.GetComponent<KeyHint>()->action = "Horn";  // another action, another key
    Frame();
    EXPECT_EQ(brake.GetComponent<Text>()->text, "Enter");
}

TEST(KeyHint, CapTextShortensWhatWouldNotFit) {
    // Key names match whatever their case, as Left and up show. Single letters become capitals,
    // and names without a shorter form stay as they are.
    const std::pair<const char*, const char*> cases[] = {
        {"Left", "\u2190"}, {"up", "\u2191"}, {"Escape", "Esc"}, {"Return", "Enter"}, {"q", "Q"}, {",", ","}, {"Space", "Space"}, {"F11", "F11"}};
    for (auto [key, shown] : cases) EXPECT_EQ(KeyHint::CapText(key), shown) << key;
}

}  // namespace
}  // namespace busline::test
