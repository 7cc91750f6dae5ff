/*
 * Checks the way from a device event to what the game reads. KeyBindings maps keys and pad buttons
 * to actions, InputRouter turns events into named axes and buttons in InputAxes, and pointer
 * events go on to the EventSystem and its handlers. A test's own router remembers what is held,
 * while the axes belong to the fixture's engine. Events are passed in as plain calls, so no window
 * is needed. Bindings are loaded in two ways that fail differently: the shipped file throws a
 * LoadError, the player's file returns false with a message. The last test covers which addresses
 * may be opened.
 */
#include <fstream>
#include <filesystem>
#include <unistd.h>
#include <cmath>
#include <gtest/gtest.h>

#include "GfxFixture.h"
#include "core/GameObject.h"
#include "core/LoadContext.h"
#include "hud/InputAxes.h"
#include "platform/Browser.h"
#include "platform/InputRouter.h"
#include "ui/Canvas.h"
#include "ui/EventSystem.h"
#include "ui/Image.h"
#include "ui/RectTransform.h"

namespace busline::test {
namespace {

class InputTest : public EngineFixture {
protected:
    // Reaches the same store the router writes to, because both are given the same engine.
    InputAxes& axes() { return InputAxes::Of(engine()); }
};

TEST_F(InputTest, DefaultBindingsCoverTheDrivingKeys) {
    const KeyBindings b = KeyBindings::Defaults();
    struct Case {
        const char* key;
        std::vector<std::string> actions;
    };
    // The lists are compared in order, so the order of a key's actions counts as well: Space has
    // to give Brake, then Submit, then Jump.
    const Case cases[] = {{"Space", {"Brake", "Submit", "Jump"}}, {"Return", {"Submit", "DismissWarning"}}, {"Z", {"SidestepLeft"}},       {"E", {"Door", "IndicatorRight"}}, {"H", {"Headlights"}}, {"Q", {"IndicatorLeft"}},
                          {"I", {"Engine"}},                 {"C", {"Camera"}},     {"R", {"Reset"}},
                          {"Escape", {"Back"}},       {"P", {"Pause"}},                 {"F", {"Screenshot"}},             {"w", {"Up"}},         {"Left", {"Left"}}};
    for (const Case& c : cases) EXPECT_EQ(b.ActionsForKey(c.key), c.actions) << c.key;
    EXPECT_TRUE(b.ActionsForKey("F12").empty());
}

// One table names every input: each binding's action and everything the
// router writes is in it, and any other name is an error that reads as rest.
TEST_F(InputTest, OnlyDeclaredInputNamesAreWrittenOrRead) {
    for (const KeyBinding& b : KeyBindings::Defaults().bindings) EXPECT_TRUE(InputAxes::IsDeclaredButton(b.action)) << b.action;

    InputRouter input;
    input.GamepadStick(engine(), {0.5f, 0.5f});
    input.GamepadLookStick(engine(), {-0.5f, 0.5f});
    input.GamepadTrigger(engine(), true, 0.5f);
    input.GamepadTrigger(engine(), false, 0.5f);
    input.Accelerometer(engine(), {2.0f, 9.0f, 0.0f});
    input.MouseButton(engine(), 1, true);
    input.MouseWheel(engine(), 1.0f);
    // The first move only sets the starting point. The second goes 30 pixels right and 10 down,
    // which at a tenth per pixel gives 3 and -1.
    input.Pointer(engine(), PointerPhase::Move, {100, 100}, -1, {1280, 720});
    input.Pointer(engine(), PointerPhase::Move, {130, 90}, -1, {1280, 720});
    input.Key(engine(), "X", true);
    EXPECT_FLOAT_EQ(axes().GetAxis("Mouse X"), 3.0f) << "a tenth per pixel, not clamped";
    EXPECT_FLOAT_EQ(axes().GetAxis("Mouse Y"), -1.0f);
    EXPECT_FLOAT_EQ(axes().GetAxis("Look X"), -0.5f);
    EXPECT_FLOAT_EQ(axes().GetAxis("Sidestep"), 1.0f);
    EXPECT_TRUE(axes().GetButton("Mouse1"));
    // Counts the error lines of the whole log so far, so the later count of 2 includes whatever
    // the devices caused. The check for 0 has to come before the undeclared names are used.
    const auto errors = [&] {
        int n = 0;
        for (const auto& line : engine().log().lines()) n += line.level == LogLevel::Error;
        return n;
    };
    EXPECT_EQ(errors(), 0) << "the devices write only declared names";
    // Ends the frame for the axes; without it the mouse motion would still read 3.
    axes().LateFrame(0.0f);
    EXPECT_EQ(axes().GetAxis("Mouse X"), 0.0f) << "motion lasts one frame";

    // The name is used three times here but logged once. "Mouse Z" adds the second error, and both
    // names read as rest.
    axes().SetButton("Fire", true);
    EXPECT_FALSE(axes().GetButton("Fire"));
    EXPECT_FALSE(axes().GetButtonDown("Fire"));
    EXPECT_EQ(axes().GetAxis("Mouse Z"), 0.0f);
    EXPECT_EQ(errors(), 2) << "once per name";
    const std::string last = engine().log().lines().back().text;
    EXPECT_NE(last.find("\"Mouse Z\" is not a declared input axis"), std::string::npos) << last;
}

TEST_F(InputTest, TiltComesFromTheAccelerometerOrElseTheStick) {
    InputRouter input;
    input.GamepadStick(engine(), {0.6f, 0.0f});
    EXPECT_FLOAT_EQ(axes().GetAxis("Tilt"), 0.6f) << "no accelerometer: the stick stands in";
    // Lets the stick go, so the tilts that follow come from the sensor alone.
    input.GamepadStick(engine(), {0.0f, 0.0f});
    struct Case {
        float rollDegrees;
        float tilt;
    };
    // 1.5 degrees still read as rest, 15 degrees give half a tilt with the sign of the roll, and
    // 60 degrees stop at 1.
    for (const Case& c : {Case{0.0f, 0.0f}, Case{1.5f, 0.0f}, Case{15.0f, 0.5f}, Case{-15.0f, -0.5f}, Case{60.0f, 1.0f}}) {
        const float r = glm::radians(c.rollDegrees);
        // Splits gravity by the roll: 15 degrees give about 2.54 across and 9.48 down. The small
        // third part shows that a slight pitch does not disturb the result.
        input.Accelerometer(engine(), {9.81f * std::sin(r), 9.81f * std::cos(r), 0.3f});
        EXPECT_NEAR(axes().GetAxis("Tilt"), c.tilt, 1e-4f) << c.rollDegrees << " degrees";
    }
    // The last roll was 60 degrees, so the tilt stays at 1 although the stick points the other
    // way.
    input.GamepadStick(engine(), {-0.9f, 0.0f});
    EXPECT_NEAR(axes().GetAxis("Tilt"), 1.0f, 1e-4f) << "once a sensor reports, the stick no longer tilts";
}

TEST_F(InputTest, TriggersAreAnalogPedals) {
    InputRouter input;
    // The flag picks the pedal: true feeds Throttle, false feeds BrakeAxis. A pull of 0.5 arrives
    // unchanged, while 0.05 is small enough to count as not pulled.
    input.GamepadTrigger(engine(), true, 0.5f);
    input.GamepadTrigger(engine(), false, 0.05f);
    EXPECT_FLOAT_EQ(axes().GetAxis("Throttle"), 0.5f);
    EXPECT_FLOAT_EQ(axes().GetAxis("BrakeAxis"), 0.0f) << "a resting trigger reads as rest";
}

TEST_F(InputTest, ArrowsAndWasdDriveTheAxesWithoutCancelling) {
    InputRouter input;
    input.Key(engine(), "Right", true);
    EXPECT_EQ(axes().GetAxis("Horizontal"), 1.0f);
    input.Key(engine(), "D", true);
    // Right and D hold the same action, and each is tracked by itself, so letting one go must not
    // release the other.
    input.Key(engine(), "Right", false);
    EXPECT_EQ(axes().GetAxis("Horizontal"), 1.0f) << "D still holds Right";
    // Opposite directions held together add up to 0. Releasing D then leaves A alone, at -1.
    input.Key(engine(), "A", true);
    EXPECT_EQ(axes().GetAxis("Horizontal"), 0.0f);
    input.Key(engine(), "D", false);
    EXPECT_EQ(axes().GetAxis("Horizontal"), -1.0f);
    input.Key(engine(), "S", true);
    EXPECT_EQ(axes().GetAxis("Vertical"), -1.0f);
    // A and S are still down here. A window without focus does not get their key-up events, so the
    // router has to drop what is held by itself or the axes would stay at -1.
    input.FocusLost(engine());
    EXPECT_EQ(axes().GetAxis("Horizontal"), 0.0f);
    EXPECT_EQ(axes().GetAxis("Vertical"), 0.0f);
}

TEST_F(InputTest, ButtonsAndGamepadReachInputAxes) {
    InputRouter input;
    input.Key(engine(), "Space", true);
    EXPECT_TRUE(axes().GetButton("Brake"));
    EXPECT_TRUE(axes().GetButtonDown("Brake"));
    input.GamepadButton(engine(), "a", true);
    // Two devices hold Brake at this point; it ends only when the last of them lets go.
    input.Key(engine(), "Space", false);
    EXPECT_TRUE(axes().GetButton("Brake")) << "the pad's A still holds it";
    input.GamepadButton(engine(), "a", false);
    EXPECT_FALSE(axes().GetButton("Brake"));

    // The dead zone is applied here to the sideways part alone: 0.1 becomes 0 while -0.8 passes
    // unchanged.
    input.GamepadStick(engine(), {0.1f, -0.8f});
    EXPECT_EQ(axes().GetAxis("Horizontal"), 0.0f) << "inside the dead zone";
    EXPECT_FLOAT_EQ(axes().GetAxis("Vertical"), -0.8f);
    // The key's 1 replaces the stick's -0.8; adding them would give 0.2.
    input.Key(engine(), "Up", true);
    EXPECT_FLOAT_EQ(axes().GetAxis("Vertical"), 1.0f) << "the stronger source wins";

    // Lists presses in the order they came. The pad's A adds no second Brake because Space already
    // held it, and stick movement adds nothing. Taking the list empties it, as the next line
    // checks.
    EXPECT_EQ(input.TakePressedActions(), (std::vector<std::string>{"Brake", "Submit", "Jump", "Up"}));
    EXPECT_TRUE(input.TakePressedActions().empty());
}

TEST_F(InputTest, BindingsFileOverridesNamedActionsOnly) {
    // The action is written in lower case on purpose: it has to match Brake. A list of keys
    // replaces the old one, so Brake moves to B and leaves Space to its other actions.
    Write("settings/Bindings.json", R"({"bindings": [{"action": "brake", "keys": ["B"], "gamepad": []}, {"action": "Horn", "keys": ["G"]}]})");
    const KeyBindings b = KeyBindings::Load(engine().assets());
    EXPECT_EQ(b.ActionsForKey("B"), std::vector<std::string>{"Brake"});
    EXPECT_EQ(b.ActionsForKey("Space"), (std::vector<std::string>{"Submit", "Jump"})) << "Brake left Space";
    EXPECT_EQ(b.ActionsForKey("G"), std::vector<std::string>{"Horn"});
    EXPECT_EQ(b.ActionsForKey("H"), std::vector<std::string>{"Headlights"}) << "untouched actions keep their defaults";
}

// The player's own file in the data folder: its changes win over the shipped
// table, a save reads back the same, and a broken one is refused with the file
// and entry named, leaving the table as it was.
TEST_F(InputTest, ThePlayersBindingsFileOverridesAndABrokenOneIsRefused) {
    // Lies outside the fixture's folder, so the test removes it itself at the end. The process id
    // keeps runs at the same time apart.
    const auto file = std::filesystem::temp_directory_path() / ("busline-player-bindings-" + std::to_string(::getpid()) + ".json");
    // The temporary stream closes at the end of the statement, so the file is complete before it
    // is loaded.
    auto write = [&](const std::string& text) { std::ofstream(file, std::ios::binary | std::ios::trunc) << text; };
    KeyBindings b = KeyBindings::Defaults();
    std::string error;
    write(R"({"bindings": [{"action": "brake", "keys": ["B"]}]})");
    ASSERT_TRUE(KeyBindings::LoadPlayerFile(file, b, error)) << error;
    EXPECT_EQ(b.ActionsForKey("B"), std::vector<std::string>{"Brake"});
    EXPECT_EQ(b.Find("Brake")->gamepad, (std::vector<std::string>{"a", "lefttrigger"})) << "the pad buttons it did not name stay";
    ASSERT_TRUE(b.SavePlayerFile(file, error)) << error;
    // Loads the saved file into fresh defaults; b already has the change, so loading into it would
    // prove nothing.
    KeyBindings again = KeyBindings::Defaults();
    ASSERT_TRUE(KeyBindings::LoadPlayerFile(file, again, error)) << error;
    EXPECT_EQ(again.ActionsForKey("B"), std::vector<std::string>{"Brake"});
    EXPECT_EQ(again.bindings.size(), b.bindings.size());

    // Each pair is a file's text and a part of the message it has to cause. Entries are numbered
    // from 0, so the unknown action in second place is bindings[1]. 1e999 is beyond the range of a
    // double, and the 70000 spaces are valid JSON that is refused for its size alone.
    const std::pair<std::string, std::string> broken[] = {
        {"{not json", "not valid JSON"},
        {R"({"keys": []})", "wants {\"bindings\""},
        {R"({"bindings": [{"keys": ["B"]}]})", "bindings[0] has no \"action\""},
        {R"({"bindings": [{"action": "Brake"}, {"action": "Fly", "keys": ["B"]}]})", "bindings[1]: no action \"Fly\""},
        {R"({"bindings": [{"action": "Brake", "keys": [3]}]})", "bindings[0]: \"keys\" wants"},
        {R"({"bindings": [{"action": "Brake", "keys": ["B"]}], "version": 1e999})", "not valid JSON"},
        {"{\"bindings\": [" + std::string(70000, ' ') + "]}", "more than a bindings file holds"},
    };
    for (const auto& [text, expected] : broken) {
        write(text);
        // A fresh table for each text, so anything taken over shows as a change. The text with
        // 1e999 has a good Brake entry before the bad number, and even that must not be applied.
        KeyBindings kept = KeyBindings::Defaults();
        EXPECT_FALSE(KeyBindings::LoadPlayerFile(file, kept, error)) << text.substr(0, 60);
        EXPECT_NE(error.find(file.string()), std::string::npos) << error;
        EXPECT_NE(error.find(expected), std::string::npos) << error;
        EXPECT_EQ(kept.ActionsForKey("Space"), KeyBindings::Defaults().ActionsForKey("Space")) << "nothing taken from a broken file";
    }
    std::filesystem::remove(file);
}

TEST_F(InputTest, BrokenBindingsFileNamesTheFileAndEntry) {
    // A file of its own for each case: the asset database keeps what it has read.
    const struct {
        // Also the file's name in the settings folder, which is how Load is told to read it in
        // place of the default one.
        const char* name;
        const char* text;
        const char* expected;
    } cases[] = {
        {"NoAction", R"({"bindings": [{"action": "Brake"}, {"keys": ["X"]}]})", "bindings[1]"},
        {"ActionNotAName", R"({"bindings": [{"action": 3}]})", "/bindings/0/action"},
        {"BeyondADouble", R"({"bindings": [], "version": 1e999})", "malformed JSON"},
    };
    for (const auto& c : cases) {
        // Adds the case's name to each failure below, including the one for a load that does not
        // throw, whose own text does not say which case it was.
        SCOPED_TRACE(c.name);
        Write(std::string("settings/") + c.name + ".json", c.text);
        try {
            KeyBindings::Load(engine().assets(), c.name);
            // Reached only when Load returns. The failure is recorded without leaving the loop, so
            // the remaining cases still run.
            ADD_FAILURE() << "expected a LoadError";
        } catch (const LoadError& e) {
            EXPECT_NE(std::string(e.what()).find(std::string(c.name) + ".json"), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << e.what();
        }
    }
}

// Sits on the button and counts what the event system delivers. Only a press stores its position,
// so a click leaves the last one as it was.
struct Recorder : Component, IPointerHandler {
    int downs = 0, clicks = 0;
    Vec2 last{0.0f};
    void OnPointerDown(const PointerEvent& e) override {
        ++downs;
        last = e.position;
    }
    void OnPointerClick(const PointerEvent&) override { ++clicks; }
};

TEST_F(InputTest, PointersReachTheEventSystemInScreenPixels) {
    world().Create("EventSystem").AddComponent<EventSystem>();
    GameObject& canvas = world().Create("Canvas");
    canvas.AddComponent<Canvas>();
    GameObject& button = world().Create("Button", &canvas.transform());
    auto& rt = button.AddComponent<RectTransform>();
    // With both anchors in the bottom-left corner the position is an offset from there and the
    // size is taken as it stands, so the numbers are plain screen pixels.
    rt.anchorMin = rt.anchorMax = {0, 0};
    rt.anchoredPosition = {100, 100};
    rt.sizeDelta = {100, 100};
    button.AddComponent<Image>();
    auto& rec = button.AddComponent<Recorder>();
    InputRouter input;
    const Vec2 screen{1280, 720};
    // A window point near the bottom-left corner, as SDL reports it (y down).
    const Vec2 p = EventSystem::FromWindow({100, 620}, screen);
    input.Pointer(engine(), PointerPhase::Down, p, 0, screen);
    input.Pointer(engine(), PointerPhase::Up, p, 0, screen);
    EXPECT_EQ(rec.downs, 1);
    EXPECT_EQ(rec.clicks, 1);
    EXPECT_EQ(rec.last, Vec2(100, 100));
    // The same numbers without the matching flip: a window y of 100 becomes 620, far above the
    // button, so no press is counted.
    input.Pointer(engine(), PointerPhase::Down, EventSystem::FromWindow({100, 100}, screen), -1, screen);
    EXPECT_EQ(rec.downs, 1) << "the top of the window is outside the button";
}

}  // namespace
}  // namespace busline::test

namespace busline::test {
namespace {

TEST(Browser, OpensOnlyWebAddresses) {
    struct Case {
        const char* address;
        bool openable;
    };
    // Only http and https pass, in either case of letters, and something has to follow the
    // slashes. The address is judged as a whole: a good beginning does not help when a space or a
    // line break comes later.
    for (const Case& c : {Case{"https://example.org/privacy", true}, Case{"HTTP://example.org", true}, Case{"", false},
                          Case{"https://", false}, Case{"file:///etc/passwd", false}, Case{"javascript:alert(1)", false},
                          Case{"market://details?id=x", false}, Case{"https://example.org/a b", false},
                          Case{"https://example.org/\n--flag", false}}) {
        EXPECT_EQ(Browser::IsOpenable(c.address), c.openable) << c.address;
    }
}

}  // namespace
}  // namespace busline::test
