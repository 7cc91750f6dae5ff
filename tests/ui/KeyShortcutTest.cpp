#include <gtest/gtest.h>

#include "UiFixture.h"
#include "core/GameObject.h"
#include "hud/InputAxes.h"
#include "ui/Button.h"
#include "ui/KeyShortcut.h"

namespace busline::test {
namespace {

class KeyShortcutTest : public UiFixture {
protected:
    // A button counting its presses, with a shortcut.
    GameObject& ShortcutButton(const std::string& name, const std::string& action, int& presses) {
        GameObject& o = MakeRect(name, canvas, {0, 0}, {100, 50});
        auto& button = o.AddComponent<Button>();
        button.onClickListeners.push_back([&presses] { ++presses; });
        o.AddComponent<KeyShortcut>().action = action;
        return o;
    }
    void Frame() { engine().Tick(1.0f / 60.0f); }
    GameObject& canvas = MakeCanvas("HUD");
};

// One key, two buttons that never show together: the shown one answers,
// once per press, and never on the release.
TEST_F(KeyShortcutTest, TheShownButtonAnswersOncePerPress) {
    int door = 0, indicator = 0;
    ShortcutButton("Door", "Door", door);
    GameObject& right = ShortcutButton("Right indicator", "IndicatorRight", indicator);
    right.SetActive(false);
    InputAxes& axes = InputAxes::Of(engine());

    axes.SetButton("Door", true);
    axes.SetButton("IndicatorRight", true);
    Frame();
    Frame();
    EXPECT_EQ(door, 1);
    EXPECT_EQ(indicator, 0) << "hidden buttons ignore their key";
    axes.SetButton("Door", false);
    axes.SetButton("IndicatorRight", false);
    Frame();
    EXPECT_EQ(door, 1) << "a release is not a press";
}

}  // namespace
}  // namespace busline::test
