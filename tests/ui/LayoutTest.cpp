/*
 * Checks the layout arithmetic from the outside in: the canvas scale for a window, the rectangle a
 * RectTransform gets inside its parent, then the row a HorizontalLayoutGroup makes of its
 * children. Positions and sizes are set in reference pixels, multiplied by the canvas scale and
 * compared in window pixels, with y growing upwards from the bottom-left corner. The scale and
 * placement functions are tested without an engine; the tests that need an object tree use the
 * fixture.
 */
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "ui/HorizontalLayoutGroup.h"

namespace busline::test {
namespace {

// In window pixels, enough to absorb float rounding in the scaled values.
constexpr float kTol = 1e-3f;

void ExpectRect(const Rect& r, Vec2 min, Vec2 max) {
    EXPECT_NEAR(r.min.x, min.x, kTol);
    EXPECT_NEAR(r.min.y, min.y, kTol);
    EXPECT_NEAR(r.max.x, max.x, kTol);
    EXPECT_NEAR(r.max.y, max.y, kTol);
}

// A match of 0 follows the window's width, 1 its height, and values between blend the two.
struct ScaleCase {
    Vec2 window;
    float match;
    float scale;
};

// The reference is 1280x720, so 800x600 gives 800/1280 = 0.625 by width and 600/720 = 0.8333 by
// height. The log blend at 0.5 is their geometric mean, sqrt(0.625 * 0.8333) = 0.7217, not the
// plain average 0.7292.
TEST(CanvasScale, FollowsWidthHeightOrTheirLogBlend) {
    const ScaleCase cases[] = {
        {{800, 600}, 0.0f, 0.625f},   {{800, 600}, 1.0f, 0.833333f},    {{800, 600}, 0.5f, 0.721688f},
        {{1920, 1080}, 0.0f, 1.5f},   {{1920, 1080}, 0.5f, 1.5f},       {{1920, 1080}, 1.0f, 1.5f},
        {{1080, 1920}, 0.0f, 0.84375f}, {{1080, 1920}, 1.0f, 2.666667f}, {{1080, 1920}, 0.5f, 1.5f},
        {{1080, 1920}, 7.0f, 2.666667f},  // out of range behaves like 1
    };
    Canvas canvas;  // a pure function of its fields: no object needed
    for (const auto& c : cases) {
        canvas.matchWidthOrHeight = c.match;
        EXPECT_NEAR(canvas.ScaleFactor(c.window), c.scale, 1e-5f) << c.window.x << "x" << c.window.y << " match " << c.match;
    }
}

// Position and size are in reference pixels; min and max are the expected corners in window
// pixels.
struct RectCase {
    const char* what;
    Vec2 window;
    float match;
    Vec2 anchorMin, anchorMax, pivot, position, size;
    Vec2 min, max;
};

class RectLayout : public UiFixture {};

TEST_F(RectLayout, AnchorsAndPivotsAtSeveralWindowSizes) {
    // In "centred, offset" the scale is 1.5, so the pivot lands at (960 + 150, 540 - 30) = (1110,
    // 510) and the 300x150 rectangle starts at (960, 435). With stretched anchors the size is
    // added to the anchored span: at scale 2.6667, -40 takes 106.67 off the width, 53.33 from each
    // side.
    const RectCase cases[] = {
        {"centred, scale 1.5", {1920, 1080}, 0.5f, {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {200, 100}, {810, 465}, {1110, 615}},
        {"centred, offset", {1920, 1080}, 0.5f, {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {100, -20}, {200, 100}, {960, 435}, {1260, 585}},
        {"top-right corner", {800, 600}, 0.0f, {1, 1}, {1, 1}, {1, 1}, {-20, -10}, {100, 50}, {725, 562.5f}, {787.5f, 593.75f}},
        {"bottom-left corner", {800, 600}, 0.5f, {0, 0}, {0, 0}, {0, 0}, {10, 10}, {100, 100}, {7.21688f, 7.21688f}, {79.3857f, 79.3857f}},
        {"stretched with margins", {1080, 1920}, 1.0f, {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {-40, -40}, {53.3333f, 53.3333f}, {1026.667f, 1866.667f}},
        {"bottom bar", {1080, 1920}, 0.0f, {0, 0}, {1, 0}, {.5f, 0}, {0, 20}, {0, 120}, {0, 16.875f}, {1080, 118.125f}},
        {"portrait centre", {1080, 1920}, 0.5f, {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {200, 100}, {390, 885}, {690, 1035}},
    };
    GameObject& canvas = MakeCanvas("Canvas");
    GameObject& panel = world().Create("Panel", &canvas.transform());
    auto& rt = panel.AddComponent<RectTransform>();
    // One panel serves all the cases, so each must set every field, or values from the case before
    // would leak in.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        canvas.GetComponent<Canvas>()->matchWidthOrHeight = c.match;
        rt.anchorMin = c.anchorMin;
        rt.anchorMax = c.anchorMax;
        rt.pivot = c.pivot;
        rt.anchoredPosition = c.position;
        rt.sizeDelta = c.size;
        ExpectRect(rt.ScreenRect(c.window), c.min, c.max);
    }
}

// At scale 1.5 the panel's -100 becomes -150, or 75 off each side. The badge is 60 pixels square
// and pinned to the panel's top-right corner (1845, 1005), not the window's.
TEST_F(RectLayout, ChildPlacesItselfInItsParentsRectangle) {
    GameObject& canvas = MakeCanvas("Canvas");
    GameObject& panel = world().Create("Panel", &canvas.transform());
    auto& p = panel.AddComponent<RectTransform>();
    p.anchorMin = {0, 0};
    p.anchorMax = {1, 1};
    p.sizeDelta = {-100, -100};
    // A plain object in between passes its parent's rectangle through.
    GameObject& group = world().Create("Group", &panel.transform());
    GameObject& badge = world().Create("Badge", &group.transform());
    auto& b = badge.AddComponent<RectTransform>();
    b.anchorMin = b.anchorMax = b.pivot = {1, 1};
    b.sizeDelta = {40, 40};

    ExpectRect(p.ScreenRect({1920, 1080}), {75, 75}, {1845, 1005});
    ExpectRect(b.ScreenRect({1920, 1080}), {1785, 945}, {1845, 1005});
    ExpectRect(RectTransform::ScreenRectOf(group, {1920, 1080}), {75, 75}, {1845, 1005});
    // Away from any canvas the screen is the parent and nothing scales.
    GameObject& loose = world().Create("Loose");
    auto& l = loose.AddComponent<RectTransform>();
    // Only the size is set, so the expected place also pins the default anchors and pivot to the
    // centre: 400 ± 50 by 300 ± 25.
    l.sizeDelta = {100, 50};
    ExpectRect(l.ScreenRect({800, 600}), {350, 275}, {450, 325});
}

struct RowCase {
    const char* what;
    TextAnchor alignment;
    float firstX, firstY;  // the first child's bottom-left
};

TEST(HorizontalLayout, PlacesChildrenLeftToRightByAlignment) {
    // Container 400x100 at (100, 50); padding 10 left, 20 right, 5 top, 15 bottom;
    // children 50x20 and 70x40 with 10 spacing: 130 wide in all.
    const Rect container = Rect::FromPositionSize({100, 50}, {400, 100});
    const RectOffset padding{10, 20, 5, 15};
    const std::vector<Vec2> sizes{{50, 20}, {70, 40}};
    // Padding leaves an area from (110, 65) to (480, 145). Each child is aligned vertically by its
    // own height, so the first one's top at 145 puts its bottom at 125 for upper left, and
    // centring gives 65 + 30 = 95.
    const RowCase cases[] = {
        {"upper left", TextAnchor::UpperLeft, 110, 125},
        {"middle center", TextAnchor::MiddleCenter, 110 + (370 - 130) * 0.5f, 65 + (80 - 20) * 0.5f},
        {"lower right", TextAnchor::LowerRight, 110 + 370 - 130, 65},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto rects = HorizontalLayoutGroup::Place(container, sizes, 10, padding, c.alignment, 1.0f);
        ASSERT_EQ(rects.size(), 2u);
        ExpectRect(rects[0], {c.firstX, c.firstY}, {c.firstX + 50, c.firstY + 20});
        // The second child starts after the first one's width and the spacing: 50 + 10.
        EXPECT_NEAR(rects[1].min.x, c.firstX + 60, kTol);
        EXPECT_NEAR(rects[1].width(), 70, kTol);
    }
    // Spacing and padding scale with the canvas.
    const auto scaled = HorizontalLayoutGroup::Place(container, sizes, 10, padding, TextAnchor::UpperLeft, 2.0f);
    // Left padding becomes 20 and spacing 20, but the sizes passed in are used as they are: the
    // first child is still 50 wide, so the second starts at 190.
    EXPECT_NEAR(scaled[0].min.x, 120, kTol);
    EXPECT_NEAR(scaled[1].min.x, 120 + 50 + 20, kTol);
    EXPECT_TRUE(HorizontalLayoutGroup::Place(container, {}, 10, padding, TextAnchor::UpperLeft, 1.0f).empty());
}

TEST_F(RectLayout, ArrangeMovesActiveChildrenWhereThePlacementSays) {
    GameObject& canvas = MakeCanvas("Canvas");
    // The children's own positions are all (0, 0), so the places checked below can come only from
    // Arrange.
    GameObject& row = MakeRect("Row", canvas, {640, 360}, {300, 60});
    auto& layout = row.AddComponent<HorizontalLayoutGroup>();
    layout.spacing = 10;
    layout.childAlignment = TextAnchor::MiddleLeft;
    GameObject& a = MakeRect("A", row, {0, 0}, {40, 40});
    GameObject& hidden = MakeRect("Hidden", row, {0, 0}, {40, 40});
    // If the hidden child kept a slot, B would start at 590 instead of 540 in the 1280x720 window.
    hidden.SetActive(false);
    GameObject& b = MakeRect("B", row, {0, 0}, {60, 20});

    for (Vec2 window : {Vec2(1280, 720), Vec2(1920, 1080)}) {
        // Arrange must run for the same window the rectangles are then read for. The second pass,
        // at scale 1.5, also shows that arranging again does not build on the first result.
        layout.Arrange(window);
        const float s = canvas.GetComponent<Canvas>()->ScaleFactor(window);
        const Rect rowRect = row.GetComponent<RectTransform>()->ScreenRect(window);
        const Rect ra = a.GetComponent<RectTransform>()->ScreenRect(window);
        const Rect rb = b.GetComponent<RectTransform>()->ScreenRect(window);
        EXPECT_NEAR(ra.min.x, rowRect.min.x, kTol);
        EXPECT_NEAR(ra.center().y, rowRect.center().y, kTol);
        EXPECT_NEAR(rb.min.x, ra.max.x + 10 * s, kTol);
        EXPECT_NEAR(rb.width(), 60 * s, kTol);
    }
}

}  // namespace
}  // namespace busline::test
