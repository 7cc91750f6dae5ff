#include <gtest/gtest.h>

#include "GfxFixture.h"
#include "core/GameObject.h"
#include "ui/Canvas.h"
#include "ui/CanvasGroup.h"
#include "ui/Image.h"
#include "ui/RectTransform.h"
#include "ui/Sprite.h"
#include "ui/Text.h"

namespace busline::test {
namespace {

struct Box {
    int minX = 1 << 30, minY = 1 << 30, maxX = -1, maxY = -1;  // bottom-left origin, inclusive
    bool empty() const { return maxX < 0; }
};

class UiRenderTest : public GfxFixture {
protected:
    GameObject& Canvas() {
        GameObject& o = world().Create("Canvas");
        o.AddComponent<busline::Canvas>();  // 1280x720 reference
        return o;
    }
    GameObject& RectIn(GameObject& parent, Vec2 center, Vec2 size) {
        GameObject& o = world().Create("Rect", &parent.transform());
        auto& rt = o.AddComponent<RectTransform>();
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
    static Box Where(const CapturedFrame& f, const std::function<bool(const std::uint8_t*)>& match) {
        Box b;
        for (int y = 0; y < f.height; ++y) {
            for (int x = 0; x < f.width; ++x) {
                if (!match(f.pixel(x, y))) continue;
                const int up = f.height - 1 - y;
                b.minX = std::min(b.minX, x), b.maxX = std::max(b.maxX, x);
                b.minY = std::min(b.minY, up), b.maxY = std::max(b.maxY, up);
            }
        }
        return b;
    }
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
    for (auto [w, h] : {std::pair{640, 360}, std::pair{320, 180}}) {
        ASSERT_TRUE(Reopen(w, h));
        const CapturedFrame f = app->Capture(engine());
        ASSERT_EQ(f.width, w);
        const Vec2 screen{float(w), float(h)};
        const Rect imageRect = image.gameObject().GetComponent<RectTransform>()->ScreenRect(screen);
        const Box img = Where(f, Magenta);
        ASSERT_FALSE(img.empty()) << w << "x" << h;
        EXPECT_NEAR(img.minX, imageRect.min.x, 1.0) << w;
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
    const Case cases[] = {
        {FillMethod::Horizontal, 0.5f, {0.25f, 0.5f}, {0.75f, 0.5f}},
        {FillMethod::Vertical, 0.3f, {0.5f, 0.1f}, {0.5f, 0.6f}},
        {FillMethod::Radial360, 0.25f, {0.75f, 0.75f}, {0.25f, 0.75f}},  // from the top, clockwise
        {FillMethod::Radial180, 0.5f, {0.2f, 0.5f}, {0.8f, 0.5f}},
        {FillMethod::Radial90, 0.5f, {0.2f, 0.7f}, {0.7f, 0.2f}},
    };
    const Vec2 screen = app->drawableSize();
    const Rect r = image.gameObject().GetComponent<RectTransform>()->ScreenRect(screen);
    for (const Case& c : cases) {
        image.fillMethod = c.method;
        image.setFillAmount(c.amount);
        const CapturedFrame f = app->Capture(engine());
        auto at = [&](Vec2 frac) {
            const Vec2 p = r.min + frac * r.size();
            return f.pixel(int(p.x), f.height - 1 - int(p.y));
        };
        EXPECT_TRUE(Magenta(at(c.inside))) << "method " << int(c.method);
        EXPECT_FALSE(Magenta(at(c.outside))) << "method " << int(c.method);
    }
    image.setFillAmount(0.0f);
    EXPECT_TRUE(Where(app->Capture(engine()), Magenta).empty());
}

TEST_F(UiRenderTest, CircleSpriteLeavesCornersClearAndGroupsFade) {
    GameObject& canvas = Canvas();
    Image& image = ImageIn(canvas, {640, 360}, {400, 400}, {1, 1, 1, 1});
    image.sprite = {"builtin:circle", Sprite::LoadAsset(engine().assets(), "builtin:circle")};
    const Rect r = image.gameObject().GetComponent<RectTransform>()->ScreenRect(app->drawableSize());
    auto at = [&](const CapturedFrame& f, Vec2 frac) {
        const Vec2 p = r.min + frac * r.size();
        return f.pixel(int(p.x), f.height - 1 - int(p.y));
    };
    CapturedFrame f = app->Capture(engine());
    EXPECT_GT(at(f, {0.5f, 0.5f})[0], 250);
    EXPECT_LT(at(f, {0.05f, 0.05f})[0], 5);

    canvas.AddComponent<CanvasGroup>().setAlpha(0.5f);
    f = app->Capture(engine());
    EXPECT_NEAR(at(f, {0.5f, 0.5f})[0], 128, 3);
    canvas.GetComponent<CanvasGroup>()->setAlpha(0.0f);
    EXPECT_EQ(app->lastStats().uiDrawCalls, 1);
    app->Capture(engine());
    EXPECT_EQ(app->lastStats().uiDrawCalls, 0);
}

}  // namespace
}  // namespace busline::test
