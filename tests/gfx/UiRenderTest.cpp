/*
 * Checks the UI from two sides: by rendering canvases and reading pixels back, and by testing the
 * slicing, sprite, minimap and texture size code without GL. Rendered tests build objects in the
 * fixture's world, capture a frame, and compare pixels with the rectangle that
 * RectTransform::ScreenRect reports. Screen rectangles count y upwards while captured rows count
 * downwards, so pixel lookups flip y. The minimap tests pass a recording UiDrawing to the renderer
 * and inspect the calls it received. Draw counts come from the latest capture, so a test has to
 * capture before it reads them.
 */
#include <gtest/gtest.h>
#include "GlRequired.h"

#include <cmath>
#include <map>

#include "GfxFixture.h"
#include "core/GameObject.h"
#include "gfx/MinimapRenderer.h"
#include "gfx/NineSlice.h"
#include "gfx/ShaderProgram.h"
#include "content/SpritePixels.h"
#include "gfx/UiRenderer.h"
#include "gfx/UiShader.h"
#include "hud/HudTypes.h"
#include "hud/Minimap.h"
#include "hud/MinimapGeometry.h"
#include "hud/MinimapMarker.h"
#include "platform/Window.h"
#include "ui/Canvas.h"
#include "ui/CanvasGroup.h"
#include "ui/Image.h"
#include "ui/RectTransform.h"
#include "ui/Button.h"
#include "ui/Slider.h"
#include "ui/Sprite.h"
#include "ui/Text.h"

namespace busline::test {
namespace {

// Starts inside out, so the first matching pixel sets all four limits. Because both ends are
// inclusive, the width is maxX - minX + 1.
struct Box {
    int minX = 1 << 30, minY = 1 << 30, maxX = -1, maxY = -1;  // bottom-left origin, inclusive
    bool empty() const { return maxX < 0; }
};

// Builds small canvases and finds colours in captured frames. Tests give each element a colour of
// its own, so that a pixel's colour tells which element drew it.
class UiRenderTest : public GfxFixture {
protected:
    GameObject& Canvas() {
        GameObject& o = world().Create("Canvas");
        // The helper has the same name as the component, so inside this class the type must be
        // written with its namespace.
        o.AddComponent<busline::Canvas>();  // 1280x720 reference
        return o;
    }
    GameObject& RectIn(GameObject& parent, Vec2 center, Vec2 size) {
        GameObject& o = world().Create("Rect", &parent.transform());
        auto& rt = o.AddComponent<RectTransform>();
        // With both anchors on the parent's bottom-left corner, the position is measured from
        // there and sizeDelta is the full size instead of an addition to the parent's.
        rt.anchorMin = rt.anchorMax = {0, 0};
        rt.anchoredPosition = center;
        rt.sizeDelta = size;
        return o;
    }
    Image& ImageIn(GameObject& parent, Vec2 center, Vec2 size, Color color) {
        auto& image = RectIn(parent, center, size).AddComponent<Image>();
        image.color = color;
        return image;
    }
    // Returns the bounds of the matching pixels over the whole frame, so any other element of the
    // same colour widens the box. No match leaves the box empty.
    static Box Where(const CapturedFrame& f, const std::function<bool(const std::uint8_t*)>& match) {
        Box b;
        for (int y = 0; y < f.height; ++y) {
            for (int x = 0; x < f.width; ++x) {
                if (!match(f.pixel(x, y))) continue;
                // Flips the row to count from the bottom: in a frame 180 high, row 0 becomes 179.
                const int up = f.height - 1 - y;
                b.minX = std::min(b.minX, x), b.maxX = std::max(b.maxX, x);
                b.minY = std::min(b.minY, up), b.maxY = std::max(b.maxY, up);
            }
        }
        return b;
    }
    // Green has to be below 60 here and above 128 in Bright, so no pixel passes both tests and
    // magenta images and white text can share a frame.
    static bool Magenta(const std::uint8_t* p) { return p[0] > 200 && p[1] < 60 && p[2] > 200; }
    static bool Bright(const std::uint8_t* p) { return p[0] > 128 && p[1] > 128 && p[2] > 128; }
};

TEST_F(UiRenderTest, ImageAndTextFillTheirRectanglesAtTwoWindowSizes) {
    GameObject& canvas = Canvas();
    Image& image = ImageIn(canvas, {320, 360}, {400, 200}, {1, 0, 1, 1});
    GameObject& label = RectIn(canvas, {960, 360}, {400, 200});
    auto& text = label.AddComponent<Text>();
    text.text = "Stop 12";
    text.fontSize = 60;
    // Both sizes keep the 16:9 shape of the reference, so the canvas scales by 0.5 and 0.25. The
    // 400 x 200 image should come out as 200 x 100 and then 100 x 50 pixels.
    for (auto [w, h] : {std::pair{640, 360}, std::pair{320, 180}}) {
        ASSERT_TRUE(Reopen(w, h));
        const CapturedFrame f = view->Capture(engine());
        // The expected rectangles are worked out from w and h, so they mean nothing unless the
        // frame really has that size.
        ASSERT_EQ(f.width, w);
        const Vec2 screen{float(w), float(h)};
        const Rect imageRect = image.gameObject().GetComponent<RectTransform>()->ScreenRect(screen);
        const Box img = Where(f, Magenta);
        ASSERT_FALSE(img.empty()) << w << "x" << h;
        EXPECT_NEAR(img.minX, imageRect.min.x, 1.0) << w;
        // maxX is the last covered pixel while the rectangle's max is the edge after it, hence the
        // + 1.
        EXPECT_NEAR(img.maxX + 1, imageRect.max.x, 1.0) << w;
        EXPECT_NEAR(img.minY, imageRect.min.y, 1.0) << w;
        EXPECT_NEAR(img.maxY + 1, imageRect.max.y, 1.0) << w;

        const Rect textRect = label.GetComponent<RectTransform>()->ScreenRect(screen);
        const Box txt = Where(f, Bright);
        ASSERT_FALSE(txt.empty()) << w;
        EXPECT_GE(txt.minX, textRect.min.x);
        EXPECT_LE(txt.maxX, textRect.max.x);
        EXPECT_GE(txt.minY, textRect.min.y);
        EXPECT_LE(txt.maxY, textRect.max.y);
        // Centred, and scaled with the canvas: it covers a good part of the rectangle's width.
        EXPECT_NEAR((txt.minX + txt.maxX) * 0.5, textRect.center().x, textRect.width() * 0.1);
        EXPECT_GT(txt.maxX - txt.minX, textRect.width() * 0.4);
    }
}

TEST_F(UiRenderTest, ALineOfTextIsOneDrawWhateverItsLengthLinesOrSize) {
    GameObject& canvas = Canvas();
    auto& text = RectIn(canvas, {640, 360}, {300, 400}).AddComponent<Text>();
    struct Case {
        const char* text;
        int size;
    };
    for (const Case c : {Case{"Stop 12", 40}, Case{"Follow the minimap to the drop-off and park there", 28}, Case{"03:41", 90}}) {
        text.text = c.text;
        text.fontSize = c.size;
        const CapturedFrame f = view->Capture(engine());
        // The count belongs to the capture just made. One draw is expected for each text, whatever
        // its number of glyphs.
        EXPECT_EQ(view->lastStats().uiDrawCalls, 1) << c.text;
        EXPECT_FALSE(Where(f, Bright).empty()) << c.text;
    }
}

TEST_F(UiRenderTest, FillsCoverTheirShare) {
    GameObject& canvas = Canvas();
    Image& image = ImageIn(canvas, {640, 360}, {400, 400}, {1, 0, 1, 1});
    image.type = ImageType::Filled;
    image.sprite = {"builtin:white", Sprite::LoadAsset(engine().assets(), "builtin:white")};
    struct Case {
        FillMethod method;
        float amount;
        Vec2 inside, outside;  // fractions of the image
    };
    // Each pair of points lies on either side of the fill's boundary. Vertical 0.3 fills up to y =
    // 0.3, between 0.1 and 0.6. Radial360 at a quarter fills the upper right. Radial90 at a half
    // is split by the diagonal, so (0.2, 0.7) is in and (0.7, 0.2) is out.
    const Case cases[] = {
        {FillMethod::Horizontal, 0.5f, {0.25f, 0.5f}, {0.75f, 0.5f}},
        {FillMethod::Vertical, 0.3f, {0.5f, 0.1f}, {0.5f, 0.6f}},
        {FillMethod::Radial360, 0.25f, {0.75f, 0.75f}, {0.25f, 0.75f}},  // from the top, clockwise
        {FillMethod::Radial180, 0.5f, {0.2f, 0.5f}, {0.8f, 0.5f}},
        {FillMethod::Radial90, 0.5f, {0.2f, 0.7f}, {0.7f, 0.2f}},
    };
    const Vec2 screen = view->drawableSize();
    const Rect r = image.gameObject().GetComponent<RectTransform>()->ScreenRect(screen);
    for (const Case& c : cases) {
        image.fillMethod = c.method;
        image.setFillAmount(c.amount);
        const CapturedFrame f = view->Capture(engine());
        // Turns a fraction of the image, counted from its bottom-left, into a pixel of this
        // capture.
        auto at = [&](Vec2 frac) {
            const Vec2 p = r.min + frac * r.size();
            return f.pixel(int(p.x), f.height - 1 - int(p.y));
        };
        EXPECT_TRUE(Magenta(at(c.inside))) << "method " << int(c.method);
        EXPECT_FALSE(Magenta(at(c.outside))) << "method " << int(c.method);
    }
    // An amount of zero must leave no sliver behind, so the whole frame is searched and not just
    // one point.
    image.setFillAmount(0.0f);
    EXPECT_TRUE(Where(view->Capture(engine()), Magenta).empty());
}

TEST_F(UiRenderTest, CircleSpriteLeavesCornersClearAndGroupsFade) {
    GameObject& canvas = Canvas();
    Image& image = ImageIn(canvas, {640, 360}, {400, 400}, {1, 1, 1, 1});
    image.sprite = {"builtin:circle", Sprite::LoadAsset(engine().assets(), "builtin:circle")};
    const Rect r = image.gameObject().GetComponent<RectTransform>()->ScreenRect(view->drawableSize());
    auto at = [&](const CapturedFrame& f, Vec2 frac) {
        const Vec2 p = r.min + frac * r.size();
        return f.pixel(int(p.x), f.height - 1 - int(p.y));
    };
    CapturedFrame f = view->Capture(engine());
    EXPECT_GT(at(f, {0.5f, 0.5f})[0], 250);
    // This point is 0.45 * 1.414 = 0.64 image widths from the centre, beyond the circle's radius
    // of 0.5, so the dark background shows.
    EXPECT_LT(at(f, {0.05f, 0.05f})[0], 5);

    canvas.AddComponent<CanvasGroup>().setAlpha(0.5f);
    f = view->Capture(engine());
    // Half of white over black is about 128, so the expected value depends on a black background.
    EXPECT_NEAR(at(f, {0.5f, 0.5f})[0], 128, 3);
    canvas.GetComponent<CanvasGroup>()->setAlpha(0.0f);
    // Nothing has been captured since the alpha became zero, so this still reads the half-faded
    // frame. The next capture is the one that drops the draw.
    EXPECT_EQ(view->lastStats().uiDrawCalls, 1);
    view->Capture(engine());
    EXPECT_EQ(view->lastStats().uiDrawCalls, 0);
}

}  // namespace
}  // namespace busline::test

namespace busline::test {
namespace {

// --- Sprites and slicing, without GL ----------------------------------------

TEST(NineSlice, CornersKeepTheirSizeAndEdgesStretchOneWay) {
    const Rect panel{{100, 50}, {300, 150}};  // 200 x 100
    // The second argument is the border in pixels, the third the border as a share of the sprite.
    // Every corner should thus be 20 x 20 pixels and show a quarter of the texture each way.
    const auto pieces = NineSlice::Cut(panel, Vec4(20.0f), Vec4(0.25f));
    ASSERT_EQ(pieces.size(), 9u);
    const SlicePiece& bottomLeft = pieces.front();
    EXPECT_EQ(bottomLeft.rect.min, Vec2(100, 50));
    EXPECT_EQ(bottomLeft.rect.max, Vec2(120, 70));
    EXPECT_EQ(bottomLeft.uv, Vec4(0, 0, 0.25f, 0.25f));
    // Pieces are ordered from the bottom-left corner to the top-right one, which puts the middle
    // at index 4 of 9. Its size is what the borders leave: 200 - 40 by 100 - 40.
    const SlicePiece& middle = pieces[4];
    EXPECT_EQ(middle.rect.min, Vec2(120, 70));
    EXPECT_EQ(middle.rect.max, Vec2(280, 130));
    EXPECT_EQ(middle.uv, Vec4(0.25f, 0.25f, 0.75f, 0.75f));
    const SlicePiece& topRight = pieces.back();
    EXPECT_EQ(topRight.rect.max, Vec2(300, 150));
    EXPECT_EQ(topRight.rect.min, Vec2(280, 130));
    // The areas must add up to 20000; a gap would lower the sum and an overlap would raise it.
    float area = 0.0f;
    for (const auto& p : pieces) area += p.rect.width() * p.rect.height();
    EXPECT_FLOAT_EQ(area, 200.0f * 100.0f) << "the pieces tile the panel";
}

TEST(NineSlice, SmallRectanglesShrinkTheirBordersAlike) {
    struct Case {
        Vec2 size;
        Vec4 border;
        std::size_t pieces;
        float leftWidth;
    };
    // Borders that do not fit shrink in proportion: 20 + 20 on a width of 30 become 15 + 15. The
    // middle column then has no width and is dropped, leaving 2 columns by 3 rows, 6 pieces. In
    // the last case the border order shows: x is the left, z the right, giving 3 columns by 1 row.
    const Case cases[] = {
        {{30, 100}, Vec4(20.0f), 6, 15.0f},     // too narrow: no middle column, halves of the width each
        {{30, 30}, Vec4(20.0f), 4, 15.0f},      // too small both ways: just the corners
        {{100, 100}, Vec4(0.0f), 1, 100.0f},    // nothing to keep: one stretched piece
        {{100, 40}, {10, 0, 30, 0}, 3, 10.0f},  // only left and right borders
    };
    for (const Case& c : cases) {
        const auto pieces = NineSlice::Cut(Rect::FromPositionSize({0, 0}, c.size), c.border, Vec4(0.25f));
        EXPECT_EQ(pieces.size(), c.pieces) << c.size.x << "x" << c.size.y;
        EXPECT_FLOAT_EQ(pieces.front().rect.width(), c.leftWidth) << c.size.x << "x" << c.size.y;
        for (const auto& p : pieces) {
            EXPECT_GE(p.rect.min.x, 0.0f);
            EXPECT_LE(p.rect.max.x, c.size.x);
        }
    }
}

TEST(SpritePixels, EveryBuiltinNameHasAPictureAtAnySize) {
    for (std::string_view name : Sprite::BuiltinNames()) {
        for (int size : {16, 64, 200}) {
            const Pixels p = SpritePixels::Builtin(name, size);
            // Comes after the call, so the white sprite still has to be produced; only its size
            // and shape go unchecked.
            if (name == "builtin:white") continue;  // a few texels do
            ASSERT_EQ(p.width, size) << name;
            int opaque = 0, clear = 0;
            for (int y = 0; y < p.height; ++y) {
                for (int x = 0; x < p.width; ++x) {
                    // Alphas from 20 to 100 count as neither, so soft edges do not sway either
                    // total.
                    opaque += p.alphaAt(x, y) > 100;  // shadows are half see-through
                    clear += p.alphaAt(x, y) < 20;
                }
            }
            EXPECT_GT(opaque, 0) << name << " at " << size << " draws nothing";
            if (name != "builtin:rounded") {
                EXPECT_GT(clear, 0) << name << " at " << size << " has no shape";
            }
        }
    }
}

TEST(SpritePixels, EdgesStayOnePixelSoftAtEverySize) {
    // A crisp edge: across the rounded sprite's left edge at half height,
    // the alpha goes from clear to solid within two pixels whatever the size.
    for (int size : {32, 128, 512}) {
        const Pixels p = SpritePixels::Builtin("builtin:rounded", size);
        int soft = 0;
        // Only the left quarter is scanned, which keeps the right edge out of the count. At size
        // 128 that is columns 0 to 31 of row 64.
        for (int x = 0; x < size / 4; ++x) {
            const int a = p.alphaAt(x, size / 2);
            soft += a > 10 && a < 245;
        }
        EXPECT_LE(soft, 2) << size;
    }
}

TEST(UiRendererSizes, TexturesAreNeverMagnified) {
    for (float drawn : {10.0f, 64.0f, 100.0f, 300.0f, 512.0f}) {
        // The side must be at least the drawn size and less than twice it: 100 allows 100 to 199.
        // For tiny sizes the upper bound is 32 instead, so 10 allows 10 to 31.
        const int side = UiRenderer::TextureSizeFor(drawn);
        EXPECT_GE(float(side), std::min(drawn, 512.0f)) << drawn;
        EXPECT_LT(float(side), std::max(drawn * 2.0f, 32.0f)) << drawn << ": no more than twice over";
    }
    // The argument here is the scale the corners are drawn at, not a size in pixels.
    EXPECT_EQ(UiRenderer::SlicedTextureSizeFor(1.0f), 64);
    EXPECT_EQ(UiRenderer::SlicedTextureSizeFor(1.5f), 128);  // 1080p: corners drawn 1.5x need more texels
}

// --- The minimap, recorded without GL ----------------------------------------

struct DrawnSprite {
    std::string name;
    Rect rect;
    Color color;
    // Positive is anticlockwise: an arrow that points up is turned to the right by -90.
    float degrees;
};

// Records what the minimap asks to draw.
class RecordedDrawing : public UiDrawing {
public:
    // The name is copied because a string_view need not outlive the call. The mask is dropped
    // here, so only triangle masks can be checked.
    void DrawSprite(std::string_view name, const Rect& rect, const Color& color, float degrees, const UiMask&) override {
        sprites.push_back({std::string(name), rect, color, degrees});
    }
    // Both lists grow together, so masks[i] belongs to triangles[i].
    void DrawTriangles(const std::vector<Vec2>& corners, const Color& color, const UiMask& mask) override {
        triangles.push_back({corners, color});
        masks.push_back(mask);
    }
    void DrawLabel(std::string_view text, const Rect& rect, int, const Color&) override { labels.push_back({std::string(text), rect}); }

    // The pointers lead into the sprites vector. They hold only while this recording is alive and
    // nothing more is added to it, so keep the recording in a variable.
    std::vector<const DrawnSprite*> Named(const std::string& name) const {
        std::vector<const DrawnSprite*> found;
        for (const auto& s : sprites) {
            if (s.name == name) found.push_back(&s);
        }
        return found;
    }

    std::vector<DrawnSprite> sprites;
    // Kept in call order, which lets a test take the last entry as the topmost shape.
    std::vector<std::pair<std::vector<Vec2>, Color>> triangles;
    std::vector<UiMask> masks;
    std::vector<std::pair<std::string, Rect>> labels;
};

// Sets up a world with a bus at the origin and a minimap that follows it, with no window. The
// world radius of 100 m matches the 100 px radius of the area, so one metre is one pixel and
// expected positions can be read straight off world distances.
class MinimapDrawingTest : public ::testing::Test {
protected:
    MinimapDrawingTest() : engine({.echoLog = false}) {
        RegisterHudTypes(engine.types());
        bus = &engine.world().Create("Bus");
        map = &engine.world().Create("MiniMap").AddComponent<Minimap>();
        map->target = bus;
        map->worldRadius = 100.0f;
    }
    // Returns the marker so that a test can change further settings, such as clampToBorder. The
    // icon name "pickup" is drawn as the sprite "builtin:pickup".
    MinimapMarker& Marker(const std::string& name, Vec3 at, Color color) {
        GameObject& o = engine.world().Create(name);
        o.transform().setPosition(at);
        auto& m = o.AddComponent<MinimapMarker>();
        m.color = color;
        m.icon = "pickup";
        return m;
    }
    // Each call starts an empty recording but uses the same renderer and map, so a test can change
    // a setting and draw again.
    RecordedDrawing Draw() {
        RecordedDrawing out;
        renderer.Draw(out, *map, MinimapGeometry::Of(engine), area, 1.0f, 1.0f);
        return out;
    }
    // Marker discs are drawn in the marker's own colour.
    static const DrawnSprite* InColour(const RecordedDrawing& d, const std::string& name, Color c) {
        // Named returns a temporary list, but its pointers refer to d's own sprites, so the result
        // stays valid as long as d does. The comparison is exact: the colour must reach the
        // drawing call unchanged.
        for (const DrawnSprite* s : d.Named(name)) {
            if (s->color == c) return s;
        }
        return nullptr;
    }

    // The engine's world owns the bus and the map; the two pointers below only borrow them.
    Engine engine;
    GameObject* bus = nullptr;
    Minimap* map = nullptr;
    MinimapRenderer renderer;
    const Rect area{{1000, 400}, {1200, 600}};  // centre 1100,500, radius 100 px
};

TEST_F(MinimapDrawingTest, MarkersLandWhereTheyAreSeenFromTheBus) {
    const Color green{0.2f, 0.8f, 0.3f, 1.0f};
    Marker("Stop", {0, 0, 50}, green);  // 50 m north of the bus: half way to the rim
    const struct {
        float busYaw;
        bool turns;
        // World +z is north and +x is east, and screen y grows upwards. At one pixel a metre the
        // marker sits 50 px from the centre (1100, 500), so only the direction differs between
        // cases.
        Vec2 expected;  // the marker disc's centre on screen
    } cases[] = {
        {0.0f, true, {1100, 550}},     // facing north: ahead, straight up
        {90.0f, true, {1050, 500}},    // facing east, the map turned: north is to the left
        {90.0f, false, {1100, 550}},   // north up: it stays above the centre
        {180.0f, true, {1100, 450}},   // facing south: behind, below the centre
    };
    for (const auto& c : cases) {
        bus->transform().setEulerAngles({0, c.busYaw, 0});
        map->rotateWithTarget = c.turns;
        const RecordedDrawing d = Draw();
        const DrawnSprite* disc = InColour(d, "builtin:circle", green);
        ASSERT_NE(disc, nullptr) << c.busYaw;
        EXPECT_NEAR(disc->rect.center().x, c.expected.x, 0.01f) << c.busYaw << (c.turns ? " turning" : " north up");
        EXPECT_NEAR(disc->rect.center().y, c.expected.y, 0.01f) << c.busYaw << (c.turns ? " turning" : " north up");
        ASSERT_FALSE(d.Named("builtin:pickup").empty()) << "the marker's icon on its disc";
        ASSERT_EQ(d.Named("builtin:bus-arrow").size(), 1u);
        const DrawnSprite* arrow = d.Named("builtin:bus-arrow").front();
        EXPECT_EQ(arrow->rect.center(), area.center());
        // Yaw grows clockwise seen from above while sprite degrees grow anticlockwise, hence the
        // minus sign: yaw 90 on a north-up map gives -90. When the map turns with the bus, the
        // arrow stays upright.
        EXPECT_NEAR(arrow->degrees, c.turns ? 0.0f : -c.busYaw, 1e-3f) << "the bus arrow shows its heading on a north-up map";
    }
}

TEST_F(MinimapDrawingTest, FarMarkersPinnedToTheRimPointTheWay) {
    const Color red{0.9f, 0.3f, 0.2f, 1.0f}, blue{0.2f, 0.4f, 0.9f, 1.0f};
    Marker("Drop-off", {400, 0, 0}, red).clampToBorder = true;  // far to the east
    Marker("Elsewhere", {0, 0, -500}, blue);                    // far, not pinned: not shown
    const RecordedDrawing d = Draw();
    const DrawnSprite* arrow = InColour(d, "builtin:arrow", red);
    ASSERT_NE(arrow, nullptr);
    const Vec2 fromCentre = arrow->rect.center() - area.center();
    // Unclamped, the marker would be 400 px to the right. Landing between 80 and 100 px shows that
    // it was pulled in to the rim.
    EXPECT_GT(fromCentre.x, 80.0f) << "on the right-hand rim";
    EXPECT_LE(fromCentre.x, 100.0f) << "inside the window";
    EXPECT_NEAR(fromCentre.y, 0.0f, 1e-3f);
    EXPECT_NEAR(arrow->degrees, -90.0f, 1e-3f) << "the up-pointing arrow turned to point right";
    EXPECT_EQ(InColour(d, "builtin:circle", red), nullptr) << "pinned markers show as arrows, not discs";
    EXPECT_EQ(InColour(d, "builtin:arrow", blue), nullptr);
    EXPECT_EQ(InColour(d, "builtin:circle", blue), nullptr);
}

TEST_F(MinimapDrawingTest, MarkersNearTheEdgeStayInsideTheWindow) {
    const Color green{0.2f, 0.8f, 0.3f, 1.0f};
    // At 99 m the disc's centre would be at y = 599, one pixel below the rim at 600, so its upper
    // part would stick out unless it is moved inwards.
    Marker("Stop", {0, 0, 99}, green);
    const RecordedDrawing drawing = Draw();  // held: the sprite points into it
    const DrawnSprite* disc = InColour(drawing, "builtin:circle", green);
    ASSERT_NE(disc, nullptr);
    EXPECT_LE(disc->rect.max.y, area.max.y + 0.01f);
}

TEST_F(MinimapDrawingTest, RoadsNearTheBusAreDrawnInsideTheRoundWindowOnly) {
    // This is the same geometry object that Draw fetches, so roads added here reach the renderer
    // without further wiring.
    MinimapGeometry& roads = MinimapGeometry::Of(engine);
    roads.AddRoad({{-300, 0, 0}, {0, 0, 0}, {300, 0, 0}}, 10.0f);  // east-west through the bus
    roads.AddRoad({{0, 0, 2000}, {100, 0, 2000}}, 10.0f);          // far away
    bus->transform().setEulerAngles({0, 90, 0});                     // facing east: the road runs up the map
    const RecordedDrawing d = Draw();
    ASSERT_GE(d.triangles.size(), 3u) << "ground, road outline, road";
    // The road itself is recorded last, on top of the ground and its outline.
    const auto& road = d.triangles.back();
    ASSERT_FALSE(road.first.empty());
    float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
    for (const Vec2& p : road.first) {
        minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
    }
    // With the bus facing east the road's length lies along screen y, so its extent in x is its
    // width: 10 m, or 10 px.
    EXPECT_NEAR(maxX - minX, 10.0f, 0.01f) << "10 m wide at 1 px a metre, running up the map";
    // The triangles run past the 200 px window, so it is the mask that trims them to the circle
    // and not the geometry.
    EXPECT_GT(maxY - minY, 200.0f) << "through the whole window";
    EXPECT_LT(road.first.size(), 200u) << "the far road is not drawn";
    for (const UiMask& m : d.masks) {
        EXPECT_TRUE(m.enabled());
        EXPECT_EQ(m.centre, area.center());
        EXPECT_FLOAT_EQ(m.cornerRadius, 100.0f) << "a circle";
    }
    map->circular = false;
    // The temporary recording lives to the end of the full expression, long enough to read its
    // first mask.
    EXPECT_LT(Draw().masks.front().cornerRadius, 50.0f) << "a rounded square";
}

TEST_F(MinimapDrawingTest, NorthSitsOnTheRimOppositeTheWayTheMapTurned) {
    bus->transform().setEulerAngles({0, 90, 0});
    RecordedDrawing d = Draw();
    ASSERT_EQ(d.labels.size(), 1u);
    EXPECT_EQ(d.labels[0].first, "N");
    // 80 px out of a radius of 100 puts the letter near the rim, not merely left of the centre.
    EXPECT_LT(d.labels[0].second.center().x, area.center().x - 80.0f) << "facing east, north is on the left";
    map->rotateWithTarget = false;
    d = Draw();
    EXPECT_GT(d.labels[0].second.center().y, area.center().y + 80.0f) << "north up";
}

TEST(MinimapGeometry, KeepsRoadsWithAWidthAndTwoDistinctPoints) {
    Engine engine({.echoLog = false});
    MinimapGeometry& g = MinimapGeometry::Of(engine);
    const auto before = g.revision();
    // World x and z become the map's x and y. Dropping the repeat leaves (0, 0) and (10, 0), just
    // enough for a road.
    g.AddRoad({{0, 5, 0}, {0, 5, 0}, {10, 5, 0}}, 8.0f);  // the repeated point goes, the height too
    // The next three calls must add nothing: a single point, a width of zero, and two equal points
    // that merge into one.
    g.AddRoad({{0, 0, 0}}, 8.0f);
    g.AddRoad({{0, 0, 0}, {1, 0, 0}}, 0.0f);
    g.AddRoad({{0, 0, 0}, {0, 0, 0}}, 8.0f);
    ASSERT_EQ(g.roads().size(), 1u);
    EXPECT_EQ(g.roads()[0].points, (std::vector<Vec2>{{0, 0}, {10, 0}}));
    EXPECT_NE(g.revision(), before) << "drawings see the change";
    // Clearing has to change the revision too, or a drawing that compares revisions would keep
    // showing the old roads.
    const auto filled = g.revision();
    g.Clear();
    EXPECT_TRUE(g.empty());
    EXPECT_NE(g.revision(), filled);
    EXPECT_EQ(&MinimapGeometry::Of(engine), &g) << "one per engine";
}

// --- Drawn for real ----------------------------------------------------------

// On a real ES 3.0 context when SDL gives one, else on the core one.
TEST(UiShader, CompilesForBothDialects) {
    auto window = OpenHiddenWindow(GlApi::Es30);
    if (!window || !window->isEs()) window = OpenHiddenWindow(GlApi::Core33);
    if (!window) BUSLINE_NO_GL("GL 3.3 core or ES 3.0");
    for (GlslDialect dialect : {GlslDialect::Core330, GlslDialect::Es300}) {
        // A real ES context is given only the ES dialect; the desktop context is asked to compile
        // both.
        if (window->isEs() && dialect == GlslDialect::Core330) continue;
        std::string error;
        EXPECT_TRUE(ShaderProgram::Build(UiShader::Source(), dialect, error).has_value()) << error;
    }
}

// Adds sliced panels and an edge probe to the fixture, for tests of whole screens and controls.
class UiDrawTest : public UiRenderTest {
protected:
    Image& Panel(GameObject& canvas, Vec2 center, Vec2 size) {
        Image& image = ImageIn(canvas, center, size, {1, 0, 1, 1});
        image.sprite = {"builtin:rounded", Sprite::LoadAsset(engine().assets(), "builtin:rounded")};
        image.type = ImageType::Sliced;
        return image;
    }
    // The magenta run along a row, from the left edge of `r` inwards.
    static int ClearFromLeft(const CapturedFrame& f, const Rect& r, float yFraction) {
        // Counts the pixels before the first magenta one. With the left edge at 100 and magenta
        // from 112 on, the result is 12; a row with no magenta gives the full width. A yFraction
        // of 0 is the bottom row.
        const int y = f.height - 1 - int(r.min.y + r.height() * yFraction);
        int x = int(r.min.x);
        while (x < int(r.max.x) && !Magenta(f.pixel(x, y))) ++x;
        return x - int(r.min.x);
    }
};

TEST_F(UiDrawTest, SlicedPanelsKeepRoundCornersOfOneSizeAtAnySize) {
    // At the reference size one canvas unit is one pixel, so the corner limits below can be given
    // in pixels.
    ASSERT_TRUE(Reopen(1280, 720));
    GameObject& canvas = Canvas();
    Image& wide = Panel(canvas, {400, 500}, {600, 80});
    Image& tall = Panel(canvas, {1000, 360}, {120, 500});
    const CapturedFrame f = view->Capture(engine());
    const Vec2 screen{1280, 720};
    for (Image* image : {&wide, &tall}) {
        const Rect r = image->gameObject().GetComponent<RectTransform>()->ScreenRect(screen);
        // Corners round off by the same 16 px whatever the panel's shape...
        EXPECT_GE(ClearFromLeft(f, r, 0.0f) + 1, 10) << "corner cut at the bottom row";
        EXPECT_LE(ClearFromLeft(f, r, 0.0f), 17);
        // ...and the straight edges meet the rectangle exactly.
        EXPECT_EQ(ClearFromLeft(f, r, 0.5f), 0);
        const int y = f.height - 1 - int(r.center().y);
        EXPECT_TRUE(Magenta(f.pixel(int(r.center().x), y)));
    }
    // Stretched instead, a long panel's corners smear far along its length.
    wide.type = ImageType::Simple;
    const CapturedFrame stretched = view->Capture(engine());
    const Rect r = wide.gameObject().GetComponent<RectTransform>()->ScreenRect(screen);
    // Measured 4 px above the bottom of the 80 px panel. Stretching widens the corner along with
    // the 600 px length, so the gap far exceeds the 17 px allowed for a sliced one.
    EXPECT_GT(ClearFromLeft(stretched, r, 0.05f), 40);
}

// Panels, icons, fills and text share the atlas: one draw, each with its own
// colour and fill, in the order they were laid out.
TEST_F(UiDrawTest, AScreenOfPanelsIconsFillsAndTextIsOneDraw) {
    ASSERT_TRUE(Reopen(1280, 720));
    GameObject& canvas = Canvas();
    Image& panel = Panel(canvas, {300, 500}, {400, 200});
    Image& gauge = ImageIn(canvas, {900, 500}, {400, 100}, {0, 1, 0, 1});
    gauge.sprite = {"builtin:white", Sprite::LoadAsset(engine().assets(), "builtin:white")};
    gauge.type = ImageType::Filled;
    gauge.fillMethod = FillMethod::Horizontal;
    gauge.setFillAmount(0.5f);
    Image& icon = ImageIn(canvas, {300, 200}, {160, 160}, {1, 1, 1, 1});
    icon.sprite = {"builtin:circle", Sprite::LoadAsset(engine().assets(), "builtin:circle")};
    // Over the panel: drawn after it, it covers it.
    Image& badge = ImageIn(canvas, {300, 500}, {60, 60}, {0, 0, 1, 1});
    auto& label = RectIn(canvas, {900, 200}, {400, 100}).AddComponent<Text>();
    label.text = "Stop 12";
    label.fontSize = 48;

    const CapturedFrame f = view->Capture(engine());
    // The elements differ in sprite, colour, fill and type, and still have to go out together.
    EXPECT_EQ(view->lastStats().uiDrawCalls, 1);
    const Vec2 screen{1280, 720};
    auto at = [&](const Image& image, Vec2 frac) {
        const Rect r = image.gameObject().GetComponent<RectTransform>()->ScreenRect(screen);
        const Vec2 p = r.min + frac * r.size();
        return f.pixel(int(p.x), f.height - 1 - int(p.y));
    };
    // Taken near the panel's left end because the badge covers its centre.
    EXPECT_TRUE(Magenta(at(panel, {0.1f, 0.5f})));
    EXPECT_GT(at(badge, {0.5f, 0.5f})[2], 250);
    // Magenta has full blue as well, so the blue check passes for either element. Red near zero is
    // what shows that the badge is on top.
    EXPECT_LT(at(badge, {0.5f, 0.5f})[0], 5) << "the badge over the panel";
    EXPECT_GT(at(gauge, {0.25f, 0.5f})[1], 250);
    // The same image is filled at a quarter of its width and empty at three quarters, so the gauge
    // kept its own fill amount inside the shared draw.
    EXPECT_LT(at(gauge, {0.75f, 0.5f})[1], 5) << "the gauge's fill is its own";
    EXPECT_GT(at(icon, {0.5f, 0.5f})[0], 250);
    EXPECT_LT(at(icon, {0.03f, 0.03f})[0], 5) << "the icon keeps its round shape";
    EXPECT_FALSE(Where(f, Bright).empty());
}

TEST_F(UiDrawTest, ControlsTintTheirGraphicAndSlidersShowTheirValue) {
    GameObject& canvas = Canvas();
    GameObject& bar = RectIn(canvas, {640, 360}, {800, 100});
    GameObject& fill = world().Create("Fill", &bar.transform());
    auto& fillRect = fill.AddComponent<RectTransform>();
    // Anchors at opposite corners with a zero sizeDelta make the fill cover the whole bar until
    // the slider narrows it.
    fillRect.anchorMin = {0, 0};
    fillRect.anchorMax = {1, 1};
    fillRect.sizeDelta = {0, 0};
    fill.AddComponent<Image>().color = {1, 0, 1, 1};
    auto& slider = bar.AddComponent<Slider>();
    slider.fillRect = &fillRect;
    // The maximum is raised first, so that 30 is within the range when it is set.
    slider.maxValue = 100;
    slider.SetValueWithoutNotify(30);
    const Vec2 screen = view->drawableSize();
    const Rect r = bar.GetComponent<RectTransform>()->ScreenRect(screen);
    const Box drawn = Where(view->Capture(engine()), Magenta);
    ASSERT_FALSE(drawn.empty());
    EXPECT_NEAR(drawn.minX, r.min.x, 1.0);
    // 30 out of 100 should cover 0.3 of the bar's width. The tolerance is wider than for one edge
    // because both ends may round.
    EXPECT_NEAR(drawn.maxX + 1 - drawn.minX, r.width() * 0.3f, 1.5);

    // A pressed button shows its pressed colour on its own image.
    auto& button = fill.AddComponent<Button>();
    button.colors.pressedColor = {0.5f, 0.5f, 0.5f, 1};
    // With no fade, the single tick below is enough to reach the full pressed colour.
    button.colors.fadeDuration = 0.0f;
    button.OnPointerDown({});
    engine().Tick(1.0f / 60.0f);
    const CapturedFrame pressed = view->Capture(engine());
    // Two pixels in from the bar's left edge lies within the filled 30 percent, so this samples
    // the button's own image.
    const std::uint8_t* p = pressed.pixel(int(r.min.x) + 2, pressed.height - 1 - int(r.center().y));
    // The tint multiplies the image's colour: magenta times 0.5 grey is (128, 0, 128). Green
    // staying at 0 shows that the grey did not replace the magenta.
    EXPECT_NEAR(p[0], 128, 3);
    EXPECT_NEAR(p[1], 0, 3);
}

TEST_F(UiDrawTest, ImagesTurnWithTheirObjectAndIconsKeepTheirShape) {
    ASSERT_TRUE(Reopen(1280, 720));
    GameObject& canvas = Canvas();
    Image& bar = ImageIn(canvas, {640, 360}, {400, 40}, {1, 0, 1, 1});
    // A quarter turn about z should swap the 400 x 40 bar's sides on screen, making it ten times
    // as tall as it is wide.
    bar.gameObject().transform().setLocalEulerAngles({0, 0, 90});
    const Box upright = Where(view->Capture(engine()), Magenta);
    ASSERT_FALSE(upright.empty());
    EXPECT_GT(upright.maxY - upright.minY, 3 * (upright.maxX - upright.minX)) << "a quarter turn stands the bar up";

    // The turn is undone first so that the icon's width and height can be compared directly.
    bar.gameObject().transform().setLocalEulerAngles({0, 0, 0});
    bar.sprite = {"builtin:pause", Sprite::LoadAsset(engine().assets(), "builtin:pause")};
    bar.preserveAspect = true;
    const Box icon = Where(view->Capture(engine()), Magenta);
    ASSERT_FALSE(icon.empty());
    // Stretched over the bar, the icon would be about ten times as wide as it is high, well past
    // the 1.5 allowed.
    EXPECT_LT(icon.maxX - icon.minX, 1.5 * (icon.maxY - icon.minY)) << "kept square, not stretched along the bar";
}

TEST_F(UiDrawTest, LongTextWrapsAtSpacesInsideItsRectangle) {
    ASSERT_TRUE(Reopen(1280, 720));
    GameObject& canvas = Canvas();
    GameObject& box = RectIn(canvas, {640, 360}, {300, 300});
    auto& text = box.AddComponent<Text>();
    text.fontSize = 30;
    text.text = "Pick up the passengers at the stop and take them to their drop-off.";
    const Rect r = box.GetComponent<RectTransform>()->ScreenRect(view->drawableSize());
    const Box drawn = Where(view->Capture(engine()), Bright);
    ASSERT_FALSE(drawn.empty());
    EXPECT_GE(drawn.minX, r.min.x);
    EXPECT_LE(drawn.maxX, r.max.x);
    EXPECT_GT(drawn.maxY - drawn.minY, 3 * 30) << "several lines";
    // The tolerance leaves room for the gap between the visible glyphs and the full height of
    // their lines.
    EXPECT_NEAR((drawn.minY + drawn.maxY) * 0.5, r.center().y, 20.0) << "the block stays centred";
}

TEST_F(UiDrawTest, MinimapDrawsItsMarkerAboveTheCentreInsideItsCircle) {
    ASSERT_TRUE(Reopen(1280, 720));
    RegisterHudTypes(engine().types());
    GameObject& canvas = Canvas();
    GameObject& bus = world().Create("Bus");
    GameObject& holder = RectIn(canvas, {640, 360}, {600, 600});
    auto& map = holder.AddComponent<Minimap>();
    map.target = &bus;
    map.worldRadius = 100.0f;
    GameObject& stop = world().Create("Stop");
    // 60 m on a 100 m radius is 0.6 of the 300 px window radius, so the marker should be about 180
    // px above the centre, past the 120 px asked for below.
    stop.transform().setPosition({0, 0, 60});
    stop.AddComponent<MinimapMarker>().color = {1, 0, 1, 1};
    const CapturedFrame f = view->Capture(engine());
    const Rect r = holder.GetComponent<RectTransform>()->ScreenRect(view->drawableSize());
    const Box marker = Where(f, Magenta);
    ASSERT_FALSE(marker.empty());
    EXPECT_GT((marker.minY + marker.maxY) * 0.5, r.center().y + r.height() * 0.2) << "north of the bus is up";
    EXPECT_NEAR((marker.minX + marker.maxX) * 0.5, r.center().x, 2.0);
    // The round window: a corner of the rectangle keeps the background.
    const CapturedFrame empty = [&] {
        // Hiding the map gives a reference frame of the bare background, so the checks below need
        // not know its colour. The map is switched on again before returning.
        holder.SetActive(false);
        CapturedFrame without = view->Capture(engine());
        holder.SetActive(true);
        return without;
    }();
    // Three pixels in from both edges is about 420 px from the centre, outside the 300 px circle
    // but inside the rectangle.
    const int cx = int(r.min.x) + 3, cy = f.height - 1 - (int(r.min.y) + 3);
    for (int k = 0; k < 3; ++k) EXPECT_EQ(f.pixel(cx, cy)[k], empty.pixel(cx, cy)[k]);
    // 180 px left of the centre is inside the circle and away from both the marker above and the
    // bus in the middle, so what differs there is the map's ground.
    const int mx = int(r.center().x) - int(r.width() * 0.3f), my = f.height - 1 - int(r.center().y);
    EXPECT_NE(f.pixel(mx, my)[2], empty.pixel(mx, my)[2]) << "inside, the map's ground";
}

}  // namespace
}  // namespace busline::test
