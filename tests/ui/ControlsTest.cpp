/*
 * Checks the values that UI controls settle on when they are set, dragged, tapped, ticked or
 * loaded from a scene file. Most tests build objects straight into the fixture's world, drive a
 * setter or pointer event, and read the component back. Change notifications are observed through
 * FloatSink, which is registered with the engine's types so that bindings can name it by string.
 * Nothing runs in the background: the fade test advances time itself with Tick, and the scene test
 * writes its own JSON before loading it.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "UiFixture.h"
#include "ui/Button.h"
#include "ui/CanvasGroup.h"
#include "ui/Dropdown.h"
#include "ui/EventSystem.h"
#include "ui/Image.h"
#include "ui/Slider.h"
#include "ui/Text.h"
#include "ui/Toggle.h"
#include "ui/ToggleGroup.h"

namespace busline::test {
namespace {

class ControlsTest : public UiFixture {};

// One row: the range, whether values are whole, the number passed in, then the expected value and
// its place in the range. For -2.5 in -5..5 with whole numbers the value is -3, so its place is
// (-3 + 5) / 10 = 0.2.
struct SliderCase {
    float min, max;
    bool whole;
    float set;
    float value;
    float normalized;
};

TEST_F(ControlsTest, SliderClampsAndRounds) {
    // Halves round away from zero (2.5 gives 3, -2.5 gives -3), and rounding never leaves the
    // range, as 12.7 ends at 10. NaN is expected to land on 0, the minimum of its row.
    const SliderCase cases[] = {
        {0, 1, false, 0.3f, 0.3f, 0.3f},  {0, 1, false, -2, 0, 0},     {0, 1, false, 7, 1, 1},
        {0, 10, true, 3.4f, 3, 0.3f},     {0, 10, true, 3.6f, 4, 0.4f}, {0, 10, true, 2.5f, 3, 0.3f},
        {-5, 5, true, -2.5f, -3, 0.2f},   {0, 10, true, 12.7f, 10, 1},  {0, 1, false, NAN, 0, 0},
        {3, 3, false, 9, 3, 0},  // an empty range
    };
    // One slider serves every row, so each starts from the previous row's state. Entering the 3..3
    // row, the minimum is 3 while the maximum is still 1, and nothing may read the value until
    // both are assigned.
    auto& slider = world().Create("Slider").AddComponent<Slider>();
    for (const auto& c : cases) {
        slider.minValue = c.min;
        slider.maxValue = c.max;
        slider.wholeNumbers = c.whole;
        slider.setValue(c.set);
        EXPECT_FLOAT_EQ(slider.value(), c.value) << c.set << " in " << c.min << ".." << c.max;
        EXPECT_NEAR(slider.normalizedValue(), c.normalized, 1e-6f) << c.set;
    }
    // Narrowing the range pulls the value in.
    slider.minValue = 0;
    slider.maxValue = 100;
    slider.wholeNumbers = false;
    slider.setValue(80);
    // No setter follows this assignment, so reading 50 back shows that value() respects the
    // current range and not the one in force when 80 was set.
    slider.maxValue = 50;
    EXPECT_FLOAT_EQ(slider.value(), 50);
}

// Counts calls of a float operation and keeps the last value.
class FloatSink : public Component {
public:
    // Shared by both operations, so a test should bind only one of them if it wants to count that
    // one.
    int calls = 0;
    // Starts at a number that no test expects to receive, so a callback that never came cannot
    // pass for a real 0.
    float last = -1;
    int lastInt = -1;
    void Take(float v) {
        ++calls;
        last = v;
    }
    void TakeInt(int v) {
        ++calls;
        lastInt = v;
    }
    // Bindings find the operations by these strings, so renaming one here means renaming it in the
    // bindings too.
    static void Describe(TypeBuilder<FloatSink>& t) { t.Op("Take", &FloatSink::Take).Op("TakeInt", &FloatSink::TakeInt); }
};

TEST_F(ControlsTest, SliderCallsBackOnlyWhenTheValueChanges) {
    engine().types().Add<FloatSink>("FloatSink");
    GameObject& sinkObject = world().Create("Sink");
    auto& sink = sinkObject.AddComponent<FloatSink>();
    auto& slider = world().Create("Volume").AddComponent<Slider>();
    slider.maxValue = 10;
    slider.wholeNumbers = true;
    // The last part, the fixed argument, stays empty; what reaches Take is the slider's new value.
    slider.onValueChanged = {{&sinkObject, "FloatSink", "Take", {}}};

    slider.setValue(4.2f);
    EXPECT_EQ(sink.calls, 1);
    EXPECT_FLOAT_EQ(sink.last, 4);
    slider.setValue(3.9f);  // rounds to the same 4
    slider.setValue(4);
    EXPECT_EQ(sink.calls, 1);
    // Clamps to 10, which differs from the current 4, so this one does notify.
    slider.setValue(50);
    EXPECT_EQ(sink.calls, 2);
    EXPECT_FLOAT_EQ(sink.last, 10);
    slider.SetValueWithoutNotify(2);
    EXPECT_EQ(sink.calls, 2);
    EXPECT_FLOAT_EQ(slider.value(), 2);
}

TEST_F(ControlsTest, SliderFollowsThePointer) {
    GameObject& canvas = MakeCanvas("Canvas");
    GameObject& o = MakeRect("Slider", canvas, {640, 360}, {400, 40});  // x 440..840
    o.AddComponent<Image>();
    auto& slider = o.AddComponent<Slider>();
    slider.minValue = 0;
    slider.maxValue = 100;
    auto& events = world().Create("EventSystem").AddComponent<EventSystem>();
    // 540 is 100 px into a slider 400 px wide, so the value is 100 / 400 of 0..100, or 25. The
    // move to 740 gives 300 / 400, or 75.
    events.PointerDown({540, 360});
    EXPECT_FLOAT_EQ(slider.value(), 25);
    events.PointerMove({740, 370});
    EXPECT_FLOAT_EQ(slider.value(), 75);
    // Far outside the rectangle, yet the drag still belongs to the slider and holds it at the
    // maximum.
    events.PointerMove({2000, 370});
    EXPECT_FLOAT_EQ(slider.value(), 100);
    events.PointerUp({2000, 370});
    slider.interactable = false;
    // The left edge would mean 0 if the slider still answered, so an unchanged 100 proves the tap
    // was ignored.
    events.Tap({440, 360});
    EXPECT_FLOAT_EQ(slider.value(), 100);
}

TEST_F(ControlsTest, DropdownValueCaptionAndOptions) {
    engine().types().Add<FloatSink>("FloatSink");
    GameObject& sinkObject = world().Create("Sink");
    auto& sink = sinkObject.AddComponent<FloatSink>();
    auto& caption = world().Create("Caption").AddComponent<Text>();
    auto& dropdown = world().Create("Quality").AddComponent<Dropdown>();
    dropdown.captionText = &caption;
    dropdown.onValueChanged = {{&sinkObject, "FloatSink", "TakeInt", {}}};

    // The first option is shown at once, but without a callback: the count below is still 1 after
    // the later setValue(2).
    dropdown.AddOptions({"Low", "Medium", "High"});
    EXPECT_EQ(caption.text, "Low");
    dropdown.setValue(2);
    EXPECT_EQ(dropdown.value(), 2);
    EXPECT_EQ(caption.text, "High");
    EXPECT_EQ(sink.lastInt, 2);
    dropdown.setValue(9);  // clamps to the last option: no change
    dropdown.setValue(2);
    EXPECT_EQ(sink.calls, 1);
    dropdown.setValue(-4);
    EXPECT_EQ(dropdown.value(), 0);
    EXPECT_EQ(sink.lastInt, 0);

    dropdown.options[0] = "Lowest";
    EXPECT_EQ(caption.text, "Low");  // until refreshed
    dropdown.RefreshShownValue();
    EXPECT_EQ(caption.text, "Lowest");
    dropdown.Show();
    dropdown.Select(1);
    EXPECT_FALSE(dropdown.isExpanded());
    EXPECT_EQ(caption.text, "Medium");
    dropdown.ClearOptions();
    EXPECT_EQ(dropdown.value(), 0);
    EXPECT_EQ(caption.text, "");
}

TEST_F(ControlsTest, ToggleGroupKeepsOneOn) {
    auto& group = world().Create("Group").AddComponent<ToggleGroup>();
    std::vector<Toggle*> toggles;
    for (const char* name : {"Left", "Middle", "Right"}) {
        auto& t = world().Create(name).AddComponent<Toggle>();
        t.group = &group;
        toggles.push_back(&t);
    }
    toggles[0]->setIsOn(true);
    // Nothing is called on the first toggle; the group switches it off when another one comes on.
    toggles[2]->setIsOn(true);
    EXPECT_FALSE(toggles[0]->isOn());
    EXPECT_TRUE(toggles[2]->isOn());
    // Tapping the one that is on leaves it on unless the group allows all off.
    toggles[2]->OnPointerClick({});
    EXPECT_TRUE(toggles[2]->isOn());
    group.allowSwitchOff = true;
    toggles[2]->OnPointerClick({});
    EXPECT_FALSE(group.AnyTogglesOn());
}

TEST_F(ControlsTest, FillAmountAndAlphaClampWhetherSetOrAuthored) {
    auto& image = world().Create("Bar").AddComponent<Image>();
    const std::pair<float, float> cases[] = {{0.4f, 0.4f}, {-0.5f, 0.0f}, {1.5f, 1.0f}, {1.0f, 1.0f}, {0.0f, 0.0f}};
    for (auto [set, expected] : cases) {
        image.setFillAmount(set);
        EXPECT_FLOAT_EQ(image.fillAmount(), expected) << set;
    }

    Write("scenes/scenes.json", R"({"first": "T", "scenes": [{"name": "T", "file": "T.json"}]})");
    // Both numbers are out of range on purpose of the check: loading must clamp them just as the
    // setter does.
    Write("scenes/T.json", R"({"objects": [{"name": "Hud", "components": [{"type": "CanvasGroup", "alpha": 3}],
        "children": [{"name": "Fuel", "components": [{"type": "Image", "fillAmount": -2, "fillMethod": 0},
                                                      {"type": "CanvasGroup", "alpha": 0.5}]}]}]})");
    ASSERT_TRUE(engine().scenes().LoadSceneNow("T"));
    auto* fuel = world().Find("Hud/Fuel");
    ASSERT_NE(fuel, nullptr);
    EXPECT_FLOAT_EQ(fuel->GetComponent<Image>()->fillAmount(), 0.0f);
    EXPECT_EQ(fuel->GetComponent<Image>()->fillMethod, FillMethod::Horizontal);
    EXPECT_FLOAT_EQ(world().Find("Hud")->GetComponent<CanvasGroup>()->alpha(), 1.0f);
    // Hud counts as 1 after clamping, so only Fuel's own 0.5 shows in the combined alpha.
    EXPECT_FLOAT_EQ(CanvasGroup::EffectiveState(*fuel).alpha, 0.5f);
}

TEST_F(ControlsTest, TintFadesToTheStateColourInUnscaledTime) {
    auto& button = world().Create("Button").AddComponent<Button>();
    button.colors.normalColor = {1, 1, 1, 1};
    button.colors.pressedColor = {0.5f, 0.5f, 0.5f, 1};
    button.colors.disabledColor = {0.2f, 0.2f, 0.2f, 0.5f};
    button.colors.fadeDuration = 0.5f;
    engine().clock().setTimeScale(0.0f);  // a paused game still fades its menus
    engine().Tick(1.0f / 60.0f);
    button.OnPointerDown({});
    // 15 ticks are 0.25 s, half of the fade, so red is halfway from 1 to 0.5. One tick moves it by
    // about 0.017, which the tolerance of 0.02 covers.
    for (int i = 0; i < 15; ++i) engine().Tick(1.0f / 60.0f);
    EXPECT_NEAR(button.tint().r, 0.75f, 0.02f);
    for (int i = 0; i < 30; ++i) engine().Tick(1.0f / 60.0f);
    EXPECT_FLOAT_EQ(button.tint().r, 0.5f);

    // The button was never released, so this also shows that Disabled wins over Pressed.
    button.interactable = false;
    button.colors.fadeDuration = 0.0f;
    engine().Tick(1.0f / 60.0f);
    EXPECT_EQ(button.currentState(), SelectionState::Disabled);
    EXPECT_EQ(button.tint(), button.colors.disabledColor);
}

TEST_F(ControlsTest, SpritesLoadByBuiltinNameOrFileElseFailNamingWhat) {
    // The content is plain text, so the lookup below has to succeed without a valid picture.
    Write("sprites/bus_icon.png", "not really a png");
    EXPECT_EQ(Sprite::LoadAsset(engine().assets(), "builtin:white")->name, "builtin:white");
    EXPECT_EQ(Sprite::LoadAsset(engine().assets(), "bus_icon")->file, "sprites/bus_icon.png");
    // Each name is paired with a fragment of the message it must produce. The message quotes the
    // name, so the spelling has to agree in both columns.
    const std::pair<const char*, const char*> bad[] = {
        {"builtin:sqaure", "no built-in sprite \"builtin:sqaure\""},
        {"ticket", "no sprite \"ticket\""},
        {"../secrets", "not a name inside the assets folder"},
    };
    for (auto [name, message] : bad) {
        try {
            Sprite::LoadAsset(engine().assets(), name);
            // Records the failure without leaving the loop, so the remaining names are still
            // tried.
            ADD_FAILURE() << name << " loaded";
        } catch (const LoadError& e) {
            EXPECT_NE(std::string(e.what()).find(message), std::string::npos) << e.what();
        }
    }
}

}  // namespace
}  // namespace busline::test
