#include <gtest/gtest.h>

#include <string>

#include "UiFixture.h"
#include "core/GameObject.h"
#include "hud/InputAxes.h"
#include "ui/Button.h"
#include "ui/FocusScope.h"
#include "ui/KeyShortcut.h"
#include "ui/Slider.h"
#include "ui/UiNavigation.h"

namespace busline::test {
namespace {

class FocusNavigationTest : public UiFixture {
protected:
    // A button that writes its name into `pressed` when pressed.
    Button& MakeButton(const std::string& name, GameObject& parent, Vec2 centre) {
        GameObject& o = MakeRect(name, parent, centre, {120, 50});
        auto& button = o.AddComponent<Button>();
        button.onClickListeners.push_back([this, name] { pressed += name + " "; });
        return button;
    }
    FocusScope& MakeScope(GameObject& root, int layer = 0) {
        auto& scope = root.AddComponent<FocusScope>();
        scope.layer = layer;
        return scope;
    }
    // A closing binding: Back hides the object.
    static UiBinding Hide(GameObject& object) {
        UiBinding b;
        b.target = &object;
        b.component = "GameObject";
        b.operation = "SetActive";
        b.argument = false;
        return b;
    }
    // A key tap as the router leaves it: pressed this frame.
    void Tap(const std::string& action) {
        axes().SetButton(action, true);
        Frame();
        axes().SetButton(action, false);
        Frame();
    }
    // An arrow as the keyboard writes it: the axis while held.
    void Arrow(const std::string& axis, float value) {
        axes().SetAxis(axis, value);
        Frame();
        axes().SetAxis(axis, 0.0f);
        Frame();
    }
    void Frame() { engine().Tick(1.0f / 60.0f); }
    InputAxes& axes() { return InputAxes::Of(engine()); }
    Selectable* Focused(FocusScope& scope) { return scope.focused(); }

    GameObject& canvas = MakeCanvas("Menu");
    std::string pressed;
};

// A 2 x 2 grid: each arrow goes to the neighbour that way, off the edge
// stays, Enter presses the focused one, and only it shows the focus.
TEST_F(FocusNavigationTest, ArrowsMoveTheFocusAndSubmitPressesIt) {
    GameObject& panel = MakeRect("Panel", canvas, {640, 360}, {1280, 720});
    Button& topLeft = MakeButton("TL", panel, {400, 500});
    Button& topRight = MakeButton("TR", panel, {800, 500});
    Button& bottomLeft = MakeButton("BL", panel, {400, 200});
    Button& bottomRight = MakeButton("BR", panel, {800, 200});
    FocusScope& scope = MakeScope(panel);
    Frame();
    EXPECT_EQ(Focused(scope), &topLeft) << "the first control in the tree";

    const struct {
        const char* axis;
        float value;
        Selectable* expected;
    } steps[] = {
        {"Horizontal", 1.0f, &topRight}, {"Vertical", -1.0f, &bottomRight}, {"Horizontal", -1.0f, &bottomLeft},
        {"Horizontal", -1.0f, &bottomLeft}, {"Vertical", 1.0f, &topLeft},     {"Vertical", 1.0f, &topLeft},
    };
    for (const auto& step : steps) {
        Arrow(step.axis, step.value);
        EXPECT_EQ(Focused(scope), step.expected) << step.axis << " " << step.value;
    }
    EXPECT_TRUE(topLeft.focused());
    EXPECT_EQ(topLeft.currentState(), SelectionState::Highlighted);
    EXPECT_FALSE(topRight.focused() || bottomLeft.focused() || bottomRight.focused());

    Tap("Submit");
    EXPECT_EQ(pressed, "TL ");
    // A key tapped within one frame: the press shows, the axis never does.
    axes().SetButton("Right", true);
    axes().SetButton("Right", false);
    Frame();
    EXPECT_EQ(Focused(scope), &topRight) << "a tap shorter than a frame still moves";
    Arrow("Horizontal", -1.0f);
    bottomLeft.interactable = false;
    Arrow("Vertical", -1.0f);
    EXPECT_EQ(Focused(scope), &bottomRight) << "a disabled control is passed over";
}

// A held arrow steps once, then repeats after a pause; firstSelected wins
// over tree order.
TEST_F(FocusNavigationTest, AHeldArrowRepeats) {
    GameObject& panel = MakeRect("Panel", canvas, {640, 360}, {1280, 720});
    for (int i = 0; i < 6; ++i) MakeButton("B" + std::to_string(i), panel, {640, 650 - 100.0f * float(i)});
    FocusScope& scope = MakeScope(panel);
    scope.firstSelected = &panel.transform().children()[1]->gameObject();
    Frame();
    EXPECT_EQ(Focused(scope)->gameObject().name(), "B1");
    axes().SetAxis("Vertical", -1.0f);
    Frame();
    EXPECT_EQ(Focused(scope)->gameObject().name(), "B2");
    for (int i = 0; i < 12; ++i) Frame();  // 0.2 s: under the repeat delay
    EXPECT_EQ(Focused(scope)->gameObject().name(), "B2");
    for (int i = 0; i < 24; ++i) Frame();  // 0.6 s held in all
    EXPECT_EQ(Focused(scope)->gameObject().name(), "B4");
}

// Only the top dialog answers: Back closes it and is taken, so the scene's
// back handling does not also act; the panel under it gets its focus back.
// A scope with no onCancel lets Back through; a modal one does not.
TEST_F(FocusNavigationTest, BackClosesOnlyTheTopDialog) {
    GameObject& panel = MakeRect("Panel", canvas, {640, 360}, {1280, 720});
    Button& play = MakeButton("Play", panel, {640, 400});
    FocusScope& panelScope = MakeScope(panel);
    GameObject& dialog = MakeRect("Dialog", canvas, {640, 360}, {600, 300});
    Button& ok = MakeButton("Ok", dialog, {640, 300});
    FocusScope& dialogScope = MakeScope(dialog, 1);
    dialogScope.onCancel.push_back(Hide(dialog));
    Frame();
    UiNavigation& navigation = UiNavigation::Of(engine());
    EXPECT_EQ(navigation.top(), &dialogScope);
    EXPECT_TRUE(ok.focused());
    EXPECT_FALSE(play.focused()) << "the panel under the dialog shows no focus";

    Tap("Submit");
    EXPECT_EQ(pressed, "Ok ");

    axes().SetButton("Back", true);
    Frame();
    EXPECT_TRUE(navigation.backTaken());
    EXPECT_FALSE(dialog.activeSelf());
    axes().SetButton("Back", false);
    Frame();
    EXPECT_EQ(navigation.top(), &panelScope);
    EXPECT_TRUE(play.focused());

    axes().SetButton("Back", true);
    Frame();
    EXPECT_FALSE(navigation.backTaken()) << "no onCancel: the scene's back key handling answers";
    axes().SetButton("Back", false);
    Frame();
    panelScope.modal = true;
    axes().SetButton("Back", true);
    Frame();
    EXPECT_TRUE(navigation.backTaken()) << "a modal screen keeps Back to itself";
}

// While a dialog is on top, key shortcuts outside it are held back; one
// shown this frame waits for the next press, so one key can open and close.
TEST_F(FocusNavigationTest, ShortcutsAnswerOnlyInsideTheTopDialog) {
    Button& pause = MakeButton("Pause", canvas, {100, 650});
    pause.gameObject().AddComponent<KeyShortcut>().action = "Pause";
    GameObject& screen = MakeRect("PauseScreen", canvas, {640, 360}, {1280, 720});
    Button& resume = MakeButton("Resume", screen, {640, 300});
    resume.gameObject().AddComponent<KeyShortcut>().action = "Pause";
    MakeScope(screen, 1);
    screen.SetActive(false);
    pause.onClickListeners.push_back([&] { screen.SetActive(true); });
    resume.onClickListeners.push_back([&] { screen.SetActive(false); });
    Frame();

    Tap("Pause");
    EXPECT_EQ(pressed, "Pause ");
    EXPECT_TRUE(screen.activeSelf()) << "the resume shortcut shown this frame waits";
    Tap("Pause");
    EXPECT_EQ(pressed, "Pause Resume ") << "the pause button under the screen stays still";
    EXPECT_FALSE(screen.activeSelf());
    Tap("Pause");
    EXPECT_EQ(pressed, "Pause Resume Pause ");
}

// A focused slider takes Left and Right as value steps; a scope that keeps
// Left and Right for itself moves only up and down.
TEST_F(FocusNavigationTest, SlidersStepAndScopesCanKeepLeftAndRight) {
    GameObject& panel = MakeRect("Panel", canvas, {640, 360}, {1280, 720});
    GameObject& volume = MakeRect("Volume", panel, {640, 500}, {300, 30});
    auto& slider = volume.AddComponent<Slider>();
    slider.minValue = -40.0f;
    slider.maxValue = 0.0f;
    slider.SetValueWithoutNotify(-20.0f);
    Button& side = MakeButton("Side", panel, {1000, 500});
    Button& below = MakeButton("Below", panel, {640, 200});
    FocusScope& scope = MakeScope(panel);
    Frame();
    ASSERT_EQ(Focused(scope), &slider);
    Arrow("Horizontal", 1.0f);
    EXPECT_FLOAT_EQ(slider.value(), -16.0f);
    EXPECT_EQ(Focused(scope), &slider);
    for (int i = 0; i < 6; ++i) Arrow("Horizontal", 1.0f);
    EXPECT_FLOAT_EQ(slider.value(), 0.0f) << "held at its limit";

    Arrow("Vertical", -1.0f);
    EXPECT_EQ(Focused(scope), &below);
    scope.horizontal = false;
    Arrow("Horizontal", 1.0f);
    EXPECT_EQ(Focused(scope), &below);
    EXPECT_FALSE(side.focused());
}

}  // namespace
}  // namespace busline::test
