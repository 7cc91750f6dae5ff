#include <gtest/gtest.h>

#include "UiFixture.h"
#include "ui/Button.h"
#include "ui/CanvasGroup.h"
#include "ui/EventSystem.h"
#include "ui/Image.h"
#include "ui/Text.h"

namespace busline::test {
namespace {

// Pressed buttons append their name, so a test sees which one a tap reached.
class EventSystemTest : public UiFixture {
protected:
    EventSystemTest() { events = &world().Create("EventSystem").AddComponent<EventSystem>(); }

    Button& MakeButton(const std::string& name, GameObject& parent, Vec2 center, Vec2 size) {
        GameObject& o = MakeRect(name, parent, center, size);
        o.AddComponent<Image>();
        auto& b = o.AddComponent<Button>();
        b.onClickListeners.push_back([this, name] { pressed += name + ";"; });
        return b;
    }
    std::string TapAt(Vec2 at) {
        pressed.clear();
        events->Tap(at);
        return pressed;
    }

    EventSystem* events = nullptr;
    std::string pressed;
};

TEST_F(EventSystemTest, TapReachesTheTopmostOfOverlappingButtons) {
    // Reference 1280x720 at the same window size: scale 1.
    GameObject& low = MakeCanvas("Low", 0);
    GameObject& high = MakeCanvas("High", 5);
    MakeButton("Back", low, {400, 300}, {200, 200});
    MakeButton("Front", low, {450, 300}, {200, 200});  // later sibling: on top
    MakeButton("Popup", high, {600, 300}, {100, 100});
    // A later canvas with a lower sorting order draws below, even though created last.
    GameObject& under = MakeCanvas("Under", -1);
    MakeButton("Under", under, {400, 300}, {600, 600});
    GameObject& holder = MakeRect("Holder", low, {300, 500}, {100, 100});
    MakeButton("Child", holder, {50, 50}, {100, 100});  // a child draws over its parent...
    holder.AddComponent<Image>();                       // ...which has an image too

    const struct {
        Vec2 at;
        const char* reached;
    } cases[] = {
        {{320, 300}, "Back;"},  {{400, 300}, "Front;"}, {{520, 300}, "Front;"},
        {{600, 300}, "Popup;"},  // higher sorting order beats the hierarchy
        {{150, 100}, "Under;"},  // nothing above it there
        {{300, 500}, "Child;"},  {{1000, 700}, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(TapAt(c.at), c.reached) << "at " << c.at.x << "," << c.at.y;
}

TEST_F(EventSystemTest, WindowSizeScalesWhereButtonsAre) {
    GameObject& canvas = MakeCanvas("Canvas", 0, 0.5f);
    GameObject& o = world().Create("TopRight", &canvas.transform());
    auto& rt = o.AddComponent<RectTransform>();
    rt.anchorMin = rt.anchorMax = rt.pivot = {1, 1};
    rt.sizeDelta = {100, 100};
    o.AddComponent<Image>();
    o.AddComponent<Button>().onClickListeners.push_back([this] { pressed += "TopRight;"; });

    events->screenSize = {1920, 1080};  // scale 1.5: 150 px square in the corner
    EXPECT_EQ(TapAt({1920 - 140, 1080 - 140}), "TopRight;");
    EXPECT_EQ(TapAt({1920 - 160, 1080 - 10}), "");
    // Window coordinates have y down.
    EXPECT_EQ(TapAt(EventSystem::FromWindow({1910, 10}, {1920, 1080})), "TopRight;");
}

TEST_F(EventSystemTest, CanvasGroupsBlockOrLetTouchesThrough) {
    GameObject& canvas = MakeCanvas("Canvas");
    MakeButton("Play", canvas, {640, 360}, {200, 100});
    GameObject& overlay = MakeRect("Overlay", canvas, {640, 360}, {1280, 720});
    overlay.AddComponent<Image>();
    auto& group = overlay.AddComponent<CanvasGroup>();

    group.blocksRaycasts = true;
    EXPECT_EQ(TapAt({640, 360}), "");
    group.blocksRaycasts = false;
    EXPECT_EQ(TapAt({640, 360}), "Play;");
    // A disabled group has no say.
    group.blocksRaycasts = false;
    group.setEnabled(false);
    EXPECT_EQ(TapAt({640, 360}), "");
    group.setEnabled(true);
    // An image that is not a raycast target lets touches through.
    group.blocksRaycasts = true;
    overlay.GetComponent<Image>()->raycastTarget = false;
    EXPECT_EQ(TapAt({640, 360}), "Play;");
}

TEST_F(EventSystemTest, NonInteractableButtonsIgnoreTaps) {
    GameObject& canvas = MakeCanvas("Canvas");
    MakeButton("Behind", canvas, {640, 360}, {400, 400});
    GameObject& panel = MakeRect("Panel", canvas, {640, 360}, {1280, 720});
    auto& group = panel.AddComponent<CanvasGroup>();
    Button& play = MakeButton("Play", panel, {640, 360}, {200, 100});
    ASSERT_EQ(TapAt({640, 360}), "Play;");

    // Still there and still blocking: the tap reaches neither button.
    play.interactable = false;
    EXPECT_EQ(TapAt({640, 360}), "");
    play.Press();
    EXPECT_EQ(pressed, "");
    EXPECT_EQ(play.currentState(), SelectionState::Disabled);
    play.interactable = true;

    group.interactable = false;
    EXPECT_EQ(TapAt({640, 360}), "");
    EXPECT_FALSE(play.IsInteractable());
    // A group lower down that ignores its parents makes it interactable again.
    auto& inner = play.gameObject().AddComponent<CanvasGroup>();
    inner.ignoreParentGroups = true;
    EXPECT_EQ(TapAt({640, 360}), "Play;");
    world().Destroy(inner);
    engine().Tick(1.0f / 60.0f);
    group.interactable = true;

    play.setEnabled(false);
    EXPECT_EQ(TapAt({640, 360}), "");
}

TEST_F(EventSystemTest, ClickNeedsDownAndUpOnTheSameObject) {
    GameObject& canvas = MakeCanvas("Canvas");
    Button& left = MakeButton("Left", canvas, {300, 360}, {200, 200});
    MakeButton("Right", canvas, {900, 360}, {200, 200});
    events->PointerDown({300, 360});
    EXPECT_EQ(events->pressedObject(), &left.gameObject());
    EXPECT_EQ(left.currentState(), SelectionState::Pressed);
    events->PointerMove({900, 360});
    events->PointerUp({900, 360});
    EXPECT_EQ(pressed, "");
    EXPECT_EQ(left.currentState(), SelectionState::Normal);
    EXPECT_EQ(events->pressedObject(), nullptr);

    // Two fingers at once each click their own button.
    events->PointerDown({300, 360}, 0);
    events->PointerDown({900, 360}, 1);
    events->PointerUp({900, 360}, 1);
    events->PointerUp({300, 360}, 0);
    EXPECT_EQ(pressed, "Right;Left;");
}

TEST_F(EventSystemTest, TouchesOnAChildGraphicGoToTheNearestHandlerAbove) {
    GameObject& canvas = MakeCanvas("Canvas");
    Button& button = MakeButton("Button", canvas, {640, 360}, {200, 100});
    GameObject& icon = MakeRect("Icon", button.gameObject(), {100, 50}, {50, 50});
    icon.AddComponent<Image>();
    GameObject& label = MakeRect("Label", button.gameObject(), {100, 50}, {200, 100});
    label.AddComponent<Text>().raycastTarget = true;
    EXPECT_EQ(TapAt({640, 360}), "Button;");
    EXPECT_EQ(events->Raycast({640, 360})->object, &label);
    EXPECT_FALSE(events->IsPointerOverUi({50, 50}));
}

TEST_F(EventSystemTest, CircleSpritesTakeTouchesOnlyInsideTheCircleWithAThreshold) {
    GameObject& canvas = MakeCanvas("Canvas");
    MakeButton("Square", canvas, {640, 360}, {300, 300});
    Button& round = MakeButton("Round", canvas, {640, 360}, {200, 200});
    auto* image = round.gameObject().GetComponent<Image>();
    image->sprite = {"builtin:circle", Sprite::LoadAsset(engine().assets(), "builtin:circle")};

    const Vec2 corner{545, 265};  // inside the square, outside the circle
    EXPECT_EQ(TapAt(corner), "Round;");  // no threshold: the whole rectangle
    image->alphaHitTestMinimumThreshold = 0.5f;
    EXPECT_EQ(TapAt(corner), "Square;");
    EXPECT_EQ(TapAt({640, 360}), "Round;");
    // Other built-ins are opaque everywhere.
    image->sprite = {"builtin:rounded", Sprite::LoadAsset(engine().assets(), "builtin:rounded")};
    EXPECT_EQ(TapAt(corner), "Round;");
}

// A joystick-like handler that is not a Selectable.
class DragProbe : public Component, public IPointerHandler {
public:
    std::vector<std::string> seen;
    void OnPointerDown(const PointerEvent& e) override { Note("down", e); }
    void OnDrag(const PointerEvent& e) override { Note("drag", e); }
    void OnPointerUp(const PointerEvent& e) override { Note("up", e); }
    void OnPointerClick(const PointerEvent& e) override { Note("click", e); }

private:
    void Note(const char* what, const PointerEvent& e) {
        seen.push_back(std::string(what) + " " + std::to_string(int(e.position.x)) + " " + std::to_string(int(e.delta.x)) + " " +
                       std::to_string(int(e.pressPosition.x)));
    }
};

TEST_F(EventSystemTest, PointerHandlersGetDownDragUpWithPositions) {
    GameObject& canvas = MakeCanvas("Canvas");
    GameObject& pad = MakeRect("Pad", canvas, {200, 200}, {200, 200});
    pad.AddComponent<Image>();
    auto& probe = pad.AddComponent<DragProbe>();
    events->PointerDown({150, 200}, 3);
    events->PointerMove({170, 200}, 3);
    events->PointerMove({600, 200}, 3);  // drags keep going to the pressed object off it
    events->PointerUp({600, 200}, 3);
    const std::vector<std::string> expected{"down 150 0 150", "drag 170 20 150", "drag 600 430 150", "up 600 0 150"};
    EXPECT_EQ(probe.seen, expected);
}

}  // namespace
}  // namespace busline::test
