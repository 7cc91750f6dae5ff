/*
 * Measures the gameplay scene's widgets as numbers, without needing a real window. The suite loads
 * the scene once, and the tests share it and only read from it. Widgets are named by path strings:
 * Widget turns a path into its object, and RectTransform::ScreenRectOf works out the rectangle
 * that object would fill in a window of a given size. Two tests judge those rectangles, and the
 * last follows each button through its shortcut to the keys bound to it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "../GameplaySceneTest.h"
#include "core/Engine.h"
#include "core/GameObject.h"
#include "platform/KeyBindings.h"
#include "ui/KeyShortcut.h"
#include "ui/RectTransform.h"

namespace busline::test {
namespace {

// The shipped driving screen, laid out at the window sizes players use:
// in each state of play, everything shown together is on screen and
// nothing covers anything else.
class HudLayoutTest : public GameplaySceneTest {
protected:
    // As loaded, before a frame has run.
    static void SetUpTestSuite() { LoadScene(false); }

    // Hidden ones too: the test lays out what each state of play shows.
    static GameObject& Widget(const std::string& path) {
        // The part before the first slash names a root object and the rest is looked up beneath
        // it: "GameplayCanvas/Timer panel" finds the root "GameplayCanvas", then "Timer panel"
        // under it.
        const auto slash = path.find('/');
        GameObject* root = engine_->world().Find(path.substr(0, slash));
        Transform* found = root ? root->transform().Find(path.substr(slash + 1)) : nullptr;
        // Throwing puts the full path in the failure, where a null would crash the caller, which
        // uses the reference straight away.
        if (!found) throw std::runtime_error("no " + path + " in the gameplay scene");
        return found->gameObject();
    }
};

// These strings are built from one another as the program starts, top to bottom, so each must stay
// above the lists that use it.
const std::string kHud = "GameplayCanvas/";
const std::string kDriving = kHud + "Vehicle_Controls/Driving panel/";
const std::string kSteering = kDriving + "Steering/";

// Shown whatever the player does.
const std::vector<std::string> kAlways = {
    kHud + "Timer panel", kHud + "Coins panel",      kHud + "XP panel",          kHud + "Feelings",
    kHud + "XP added",    kHud + "Coins added",      kHud + "Distance panel",    kHud + "Fuel gauge",
    kHud + "Damage gauge", kHud + "MoodSwings gauge", "ScreensCanvas/Pause button",
};
const std::vector<std::string> kOnFoot = {kHud + "TpcControls/MoveJoystick", kHud + "Vehicle_DoorButton", kHud + "First visit"};
const std::vector<std::string> kDashboard = {
    kHud + "MiniMap frame/MiniMap",     kHud + "Hurry",
    kDriving + "Headlights button",     kDriving + "Left indicator button", kDriving + "Right indicator button",
    kDriving + "Camera button",         kDriving + "Reset button",          kHud + "Vehicle_Controls/Engine button",
    kDriving + "Brake",                 kDriving + "Accelerator",
};
// Alternatives, one set at a time: each gets a state of its own, so widgets of different sets may
// share the same place.
const std::vector<std::string> kSteeringSets[] = {
    {kSteering + "Steering buttons/Steer left", kSteering + "Steering buttons/Steer right"},
    {kSteering + "Steering wheel/Wheel"},
    {kSteering + "Tilt steering/Tilt"},
};

struct WindowSize {
    int width, height;
};
// Shapes as well as sizes: 16:9 twice, then 4:3 and 20:9.
const WindowSize kSizes[] = {{1280, 720}, {1920, 1080}, {800, 600}, {2400, 1080}};

// For failure messages only. The casts drop fractions, so an edge at -0.4 prints as 0.
std::string Describe(const Rect& r) {
    return "(" + std::to_string(int(r.min.x)) + "," + std::to_string(int(r.min.y)) + ")-(" + std::to_string(int(r.max.x)) + "," +
           std::to_string(int(r.max.y)) + ")";
}

// Strict comparisons let neighbours touch: if one ends at x = 100 and the next starts at 100, they
// do not overlap.
bool Overlap(const Rect& a, const Rect& b) { return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y; }

// Builds four states, one on foot and one driving for each steering set, and checks each at the
// four sizes: sixteen layouts in all.
TEST_F(HudLayoutTest, EverythingShownTogetherFitsTheWindowWithoutOverlapping) {
    std::vector<std::vector<std::string>> states;
    states.push_back(kAlways);
    states.back().insert(states.back().end(), kOnFoot.begin(), kOnFoot.end());
    for (const auto& set : kSteeringSets) {
        states.push_back(kAlways);
        states.back().insert(states.back().end(), kDashboard.begin(), kDashboard.end());
        states.back().insert(states.back().end(), set.begin(), set.end());
    }
    for (const WindowSize& size : kSizes) {
        const Vec2 screen{float(size.width), float(size.height)};
        const Rect window{{0, 0}, screen};
        for (const auto& shown : states) {
            // Filled in the order of shown, so one index serves both the path and its rectangle.
            std::vector<Rect> rects;
            for (const auto& path : shown) rects.push_back(RectTransform::ScreenRectOf(Widget(path), screen));
            for (std::size_t i = 0; i < shown.size(); ++i) {
                SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height) + " " + shown[i] + " " + Describe(rects[i]));
                EXPECT_GE(rects[i].min.x, window.min.x);
                EXPECT_GE(rects[i].min.y, window.min.y);
                EXPECT_LE(rects[i].max.x, window.max.x);
                EXPECT_LE(rects[i].max.y, window.max.y);
                // A collapsed rectangle inside the window would pass the four edge checks above,
                // so the width is checked too.
                EXPECT_GT(rects[i].width(), 8.0f) << "big enough to see and touch";
                // Overlap gives the same answer either way round, so starting at i + 1 tests each
                // pair once.
                for (std::size_t j = i + 1; j < shown.size(); ++j) {
                    EXPECT_FALSE(Overlap(rects[i], rects[j])) << "covers " << shown[j] << " " << Describe(rects[j]);
                }
            }
        }
    }
}

TEST_F(HudLayoutTest, TouchTargetsStayAFingerWideOnTheSmallestWindow) {
    const Vec2 screen{800, 600};
    const std::vector<std::string> touched = {kDriving + "Headlights button", kDriving + "Brake", kDriving + "Accelerator",
                                              kSteering + "Steering buttons/Steer left", kHud + "TpcControls/MoveJoystick"};
    // The shorter side decides: a 200x40 button fails although it is wide.
    for (const auto& path : touched) {
        const Rect r = RectTransform::ScreenRectOf(Widget(path), screen);
        EXPECT_GE(std::min(r.width(), r.height()), 48.0f) << path;
    }
}

// A player at the keyboard meets these while walking or driving, with no
// menu focus to reach them: each answers a key of its own, and the warnings'
// OK is not Space, which brakes and would close a warning unread.
TEST_F(HudLayoutTest, ButtonsShownWhilePlayingAnswerABoundKey) {
    const KeyBindings bindings = KeyBindings::Load(engine_->assets());
    const std::string kScreens = "ScreensCanvas/";
    const std::vector<std::string> buttons = {
        kHud + "Vehicle_DoorButton",        kDriving + "Headlights button", kDriving + "Left indicator button",
        kDriving + "Right indicator button", kDriving + "Camera button",    kDriving + "Reset button",
        kHud + "Vehicle_Controls/Engine button", kScreens + "Pause button",  kScreens + "FuelWarning/Ok",
        kScreens + "MaintenanceWarning/Ok", kScreens + "RestWarning/Ok",
    };
    for (const auto& path : buttons) {
        SCOPED_TRACE(path);
        const auto* shortcut = Widget(path).GetComponent<KeyShortcut>();
        // The pointer is used on the next lines, so a missing shortcut ends the whole test here,
        // and later buttons go unchecked.
        ASSERT_NE(shortcut, nullptr) << "no key presses it";
        // The shortcut holds only an action name; the keys are in the bindings, matched by that
        // name.
        const auto binding = std::find_if(bindings.bindings.begin(), bindings.bindings.end(),
                                          [&](const KeyBinding& b) { return b.action == shortcut->action; });
        ASSERT_NE(binding, bindings.bindings.end()) << shortcut->action << " is not a bound action";
        EXPECT_FALSE(binding->keys.empty()) << shortcut->action;
        // Picks out the three OK buttons, whose parents' names end in "Warning".
        if (path.find("Warning/") != std::string::npos) {
            EXPECT_EQ(std::count(binding->keys.begin(), binding->keys.end(), "Space"), 0) << shortcut->action;
        }
    }
}

}  // namespace
}  // namespace busline::test
