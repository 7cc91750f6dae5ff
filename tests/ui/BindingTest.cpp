/*
 * Checks that UI events set up as data reach the right component operations. Two small component
 * types append what they receive to one shared list, so the tests can compare the calls and their
 * order across components. Bindings name a target object, a component, an operation and an
 * optional argument; they are built in code or read from scene files, then fired by pressing,
 * tapping or changing a value. The types must be registered before a binding or scene can refer to
 * them, which the fixture's constructor does. Failures are read from the engine's log.
 */
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "ui/Button.h"
#include "ui/EventSystem.h"
#include "ui/Image.h"
#include "ui/Slider.h"
#include "ui/Toggle.h"

namespace busline::test {
namespace {

// Writes what its operations receive into a shared list.
class Counter : public Component {
public:
    // Points to a list owned by the test. It stays null on a component made by a scene file until
    // the test sets it.
    std::vector<std::string>* calls = nullptr;
    std::string label = "counter";

    void Add(int n) { Note("Add(" + std::to_string(n) + ")"); }
    void Reset() { Note("Reset"); }
    // Four characters are enough for the values used: 0.25 prints as 0.250000 and is cut to 0.25,
    // and 2 becomes 2.00.
    void Volume(float v) { Note("Volume(" + std::to_string(v).substr(0, 4) + ")"); }
    void Flag(bool on) { Note(on ? "Flag(on)" : "Flag(off)"); }
    // Only what is listed here can be reached by name. label can be set from a scene file; calls
    // is left out, so code has to set it.
    static void Describe(TypeBuilder<Counter>& t) {
        t.Field("label", &Counter::label).Op("Add", &Counter::Add).Op("Reset", &Counter::Reset).Op("Volume", &Counter::Volume).Op("Flag", &Counter::Flag);
    }

private:
    void Note(const std::string& what) {
        // The label in front tells several counters apart in one list.
        if (calls) calls->push_back(label + "." + what);
    }
};

// A second type with one operation of the same name.
class Other : public Component {
public:
    std::vector<std::string>* calls = nullptr;
    void Reset() {
        if (calls) calls->push_back("other.Reset");
    }
    static void Describe(TypeBuilder<Other>& t) { t.Op("Reset", &Other::Reset); }
};

// Registers both component types and holds the list that the test components write to.
class BindingTest : public UiFixture {
protected:
    BindingTest() {
        engine().types().Add<Counter>("Counter");
        engine().types().Add<Other>("Other");
    }
    Counter& AddCounter(GameObject& o, const std::string& label) {
        auto& c = o.AddComponent<Counter>();
        c.calls = &calls;
        c.label = label;
        return c;
    }
    int ErrorCount() const {
        int n = 0;
        // Adds 1 for each line at error level. The cast drops const so that engine() can be called
        // from this const method.
        for (const auto& l : const_cast<BindingTest*>(this)->engine().log().lines()) n += l.level == LogLevel::Error;
        return n;
    }
    std::vector<std::string> calls;
};

TEST_F(BindingTest, PressCallsOperationsByNameInOrderThenListeners) {
    GameObject& target = world().Create("Target");
    AddCounter(target, "a");
    auto& other = target.AddComponent<Other>();
    other.calls = &calls;
    auto& button = world().Create("Play").AddComponent<Button>();
    // An empty argument means none is given. An empty component name addresses the whole object,
    // so the third binding yields two calls, a.Reset and other.Reset, in the order the components
    // were added.
    button.onClick = {
        {&target, "Counter", "Add", 3},
        {&target, "Counter", "Reset", {}},
        {&target, "", "Reset", {}},  // every component with the operation
        {&target, "Counter", "Add", -1},
        {&target, "Counter", "Volume", 2},  // an integer is fine for a number
    };
    button.onClickListeners.push_back([this] { calls.push_back("listener"); });
    button.Press();
    // Five bindings make six calls, and the code listener runs after all of them.
    const std::vector<std::string> expected{"a.Add(3)", "a.Reset", "a.Reset", "other.Reset", "a.Add(-1)", "a.Volume(2.00)", "listener"};
    EXPECT_EQ(calls, expected);
    EXPECT_EQ(ErrorCount(), 0);
}

TEST_F(BindingTest, BrokenBindingsLogAClearLineAndTheRestStillRun) {
    GameObject& target = world().Create("Target");
    AddCounter(target, "a");
    GameObject& doomed = world().Create("Doomed");
    auto& button = world().Create("Quit").AddComponent<Button>();
    // The first seven entries each fail for a different reason; the last is valid and shows that a
    // failure does not end the run. The position in this list is the index shown in the log.
    button.onClick = {
        {nullptr, "Counter", "Add", 1},
        {&doomed, "Counter", "Add", 2},
        {&target, "Counter", "Jump", {}},
        {&target, "Missing", "Add", 1},
        {&target, "", "Jump", {}},
        {&target, "Counter", "Add", std::string("seven")},
        {&target, "Counter", "Add", {}},
        {&target, "Counter", "Add", 9},
    };
    // Destroyed after the binding was made, so the binding must notice at press time that its
    // target is gone. It reports the same text as for a null target.
    world().DestroyImmediate(doomed);
    button.Press();
    EXPECT_EQ(calls, std::vector<std::string>{"a.Add(9)"});
    const Log& log = engine().log();
    EXPECT_TRUE(log.Contains("Button \"Quit\" onClick[0]: target object is missing"));
    EXPECT_TRUE(log.Contains("onClick[1]: target object is missing"));
    EXPECT_TRUE(log.Contains("onClick[2]: Counter has no operation \"Jump\" on \"Target\""));
    EXPECT_TRUE(log.Contains("onClick[3]: \"Target\" has no component Missing"));
    EXPECT_TRUE(log.Contains("onClick[4]: no component has operation \"Jump\""));
    EXPECT_TRUE(log.Contains("onClick[5]: operation \"Add\" on \"Target\" takes an integer, the binding gives a string"));
    EXPECT_TRUE(log.Contains("onClick[6]: operation \"Add\" on \"Target\" takes an integer, the binding gives nothing"));
    // One error per broken binding, with nothing extra from the valid one.
    EXPECT_EQ(ErrorCount(), 7);
}

TEST_F(BindingTest, ValueEventsPassTheirValueUnlessTheBindingFixesOne) {
    GameObject& target = world().Create("Target");
    AddCounter(target, "a");
    auto& toggle = world().Create("Toggle").AddComponent<Toggle>();
    // With no argument, Flag receives the toggle's new state. The fixed 5 replaces that state for
    // Add, which could not take a boolean.
    toggle.onValueChanged = {{&target, "Counter", "Flag", {}}, {&target, "Counter", "Add", 5}};
    auto& slider = world().Create("Slider").AddComponent<Slider>();
    slider.onValueChanged = {{&target, "Counter", "Volume", {}}};
    // A bool event into an int operation is a mistake the log names.
    slider.onValueChanged.push_back({&target, "Counter", "Flag", {}});

    toggle.setIsOn(true);
    slider.setValue(0.25f);
    const std::vector<std::string> expected{"a.Flag(on)", "a.Add(5)", "a.Volume(0.25)"};
    EXPECT_EQ(calls, expected);
    // The slider passes on 0.25, a number, and Flag takes a boolean. The call is refused instead
    // of converted, which is why no second Flag entry appears in the list.
    EXPECT_TRUE(engine().log().Contains("Slider \"Slider\" onValueChanged[1]: operation \"Flag\" on \"Target\" takes a boolean, the binding gives a number"));
}

TEST_F(BindingTest, GameObjectSetActiveShowsAndHidesPanels) {
    GameObject& panel = world().Create("Panel");
    auto& button = world().Create("Close").AddComponent<Button>();
    // GameObject in place of a component name addresses the object itself, and SetActive is the
    // one operation it offers.
    button.onClick = {{&panel, "GameObject", "SetActive", false}};
    button.Press();
    EXPECT_FALSE(panel.activeSelf());
    button.onClick = {{&panel, "GameObject", "Destroy", {}}};
    // The panel is already inactive here, yet the binding still finds it and gets as far as
    // rejecting the operation.
    button.Press();
    EXPECT_TRUE(engine().log().Contains("GameObject has no operation \"Destroy\" on \"Panel\" (only SetActive)"));
}

TEST_F(BindingTest, BindingsFromASceneFileRunOnATap) {
    Write("scenes/scenes.json", R"({"first": "T", "scenes": [{"name": "T", "file": "T.json"}]})");
    // Targets are written as object ids and resolved on loading. The second binding leaves out the
    // component, which works like an empty name in code.
    Write("scenes/T.json", R"({"name": "T", "objects": [
        {"id": "score", "name": "Score", "components": [{"type": "Counter", "label": "score"}]},
        {"id": "sys", "name": "EventSystem", "components": [{"type": "EventSystem"}]},
        {"id": "canvas", "name": "Canvas", "components": [{"type": "Canvas", "referenceResolution": [1280, 720]}],
         "children": [
           {"id": "play", "name": "Play", "components": [
              {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "anchoredPosition": [200, 100], "sizeDelta": [160, 80]},
              {"type": "Image", "sprite": "builtin:rounded", "color": "#2080FF"},
              {"type": "Button", "colors": {"pressedColor": [0.5, 0.5, 0.5], "fadeDuration": 0},
               "onClick": [{"target": "score", "component": "Counter", "operation": "Add", "argument": 10},
                           {"target": "score", "operation": "Reset"},
                           {"target": "score", "component": "Counter", "operation": "Add", "argument": 1}]}]}]}]})");
    // The last log line is added because LoadSceneNow returns just a bool and the cause of a
    // failure goes to the log.
    ASSERT_TRUE(engine().scenes().LoadSceneNow("T")) << engine().log().lines().back().text;
    world().FindObjectOfType<Counter>()->calls = &calls;
    auto* events = world().FindObjectOfType<EventSystem>();
    ASSERT_NE(events, nullptr);
    // Same size as the canvas's referenceResolution, so tap points can be given in the units of
    // the layout.
    events->screenSize = {1280, 720};

    // No engine tick happens between loading and tapping, so the button has to be hit and its
    // bindings run at once.
    events->Tap({200, 100});
    const std::vector<std::string> expected{"score.Add(10)", "score.Reset", "score.Add(1)"};
    EXPECT_EQ(calls, expected);
    events->Tap({10, 10});  // off the button
    // Still the three calls from the first tap.
    EXPECT_EQ(calls.size(), 3u);
    auto* button = world().FindObjectOfType<Button>();
    // The file gives three numbers, so alpha is filled in as 1.
    EXPECT_EQ(button->colors.pressedColor, (Color{0.5f, 0.5f, 0.5f, 1.0f}));
    // "Press" is an operation, so one control can press another.
    EXPECT_NE(engine().types().Get<Button>().FindOperation("Press"), nullptr);
}

TEST_F(BindingTest, ABrokenBindingInASceneFileIsALoadErrorNamingThePath) {
    // Two scenes keep the mistakes apart, since a scene that fails to load would show only its own
    // problem: T names an unknown id, U misspells a field.
    Write("scenes/scenes.json", R"({"first": "T", "scenes": [{"name": "T", "file": "T.json"}, {"name": "U", "file": "U.json"}]})");
    Write("scenes/T.json", R"({"objects": [{"name": "B", "components": [{"type": "Button",
        "onClick": [{"target": "nobody", "operation": "Add"}]}]}]})");
    Write("scenes/U.json", R"({"objects": [{"name": "B", "components": [{"type": "Button",
        "onClick": [{"operation": "Add", "argumnet": 1}]}]}]})");
    EXPECT_FALSE(engine().scenes().LoadSceneNow("T"));
    // The path leads to the exact value, counting objects, components and bindings from zero.
    EXPECT_TRUE(engine().log().Contains("/objects/0/components/0/onClick/0/target: no object with id \"nobody\""));
    EXPECT_FALSE(engine().scenes().LoadSceneNow("U"));
    EXPECT_TRUE(engine().log().Contains("has no field \"argumnet\""));
}

}  // namespace
}  // namespace busline::test
