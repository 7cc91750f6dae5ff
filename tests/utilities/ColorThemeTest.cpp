/*
 * Follows a colour theme from a selector component into the preference store, and from there onto
 * the buttons, images and texts of widgets that carry an apply component. No test links the
 * selector to a widget: they sit on separate objects and meet in the engine's store. A test sets
 * fields, steps the engine so both sides get their frames, and then compares colours. The last
 * test takes the same path from JSON scene files written to a temporary directory.
 */
#include <filesystem>
#include <fstream>
#include <functional>
#include <unistd.h>

#include "UtilityFixture.h"
#include "frame/UI_ColorApply.h"
#include "frame/UI_ColorSelector.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/Text.h"

namespace busline::test {
namespace {

// Compared with a tolerance because inverting a channel as 1 - c can round. The checks don't stop
// the test, so one failure reports all the channels that differ.
void ExpectColor(const Color& actual, const Color& expected, const std::string& what) {
    EXPECT_NEAR(actual.r, expected.r, 1e-6f) << what;
    EXPECT_NEAR(actual.g, expected.g, 1e-6f) << what;
    EXPECT_NEAR(actual.b, expected.b, 1e-6f) << what;
    EXPECT_NEAR(actual.a, expected.a, 1e-6f) << what;
}

// The colours all differ from one another and from their inverses, so a mix-up shows. Two alphas
// are below 1: turning SecondaryColor's 0.75 into 0.25 would be noticed.
const UI_ColorBlock kTheme{
    .MainColor = {0.1f, 0.2f, 0.3f, 1.0f},
    .SecondaryColor = {0.9f, 0.5f, 0.25f, 0.75f},
    .TextColor = {1.0f, 1.0f, 0.0f, 1.0f},
    .SecondaryTextColor = {0.0f, 0.25f, 0.5f, 0.5f},
};

// Worked out here rather than with UI_ColorApply::Inverse, so a mistake there can't cancel itself
// out in the expectations.
Color Inverted(const Color& c) { return {1.0f - c.r, 1.0f - c.g, 1.0f - c.b, c.a}; }

// --- The store keys ----------------------------------------------------------

TEST_F(UtilityTest, ThemeColoursGoToTheStoreByPrefix) {
    auto& selector = Create("Theme").AddComponent<UI_ColorSelector>();
    selector.SelectedColorBlock = kTheme;
    Step();
    const std::vector<std::pair<std::string, Color>> expected = {
        {"MainColor", kTheme.MainColor},
        {"SecondaryColor", kTheme.SecondaryColor},
        {"TextColor", kTheme.TextColor},
        {"SecondaryTextColor", kTheme.SecondaryTextColor},
    };
    // One colour takes four float keys, the prefix plus a channel letter: SecondaryColor's alpha
    // of 0.75 is under "SecondaryColorA".
    for (const auto& [prefix, colour] : expected) {
        PreferenceStore& prefs = engine.prefs();
        EXPECT_EQ(prefs.TypeOf(prefix + "R"), ValueType::Float) << prefix;
        EXPECT_FLOAT_EQ(prefs.GetFloat(prefix + "R"), colour.r) << prefix;
        EXPECT_FLOAT_EQ(prefs.GetFloat(prefix + "G"), colour.g) << prefix;
        EXPECT_FLOAT_EQ(prefs.GetFloat(prefix + "B"), colour.b) << prefix;
        EXPECT_FLOAT_EQ(prefs.GetFloat(prefix + "A"), colour.a) << prefix;
        ExpectColor(UI_ColorApply::GetColorWithPrefix(prefix), colour, prefix);
    }
}

TEST_F(UtilityTest, ZeroChannelsAreStoredToo) {
    UI_ColorSelector::SetColorWithPrefix("MainColor", {0.0f, 0.0f, 0.0f, 0.0f});
    // A missing key also reads as 0, so only HasKey can tell a stored zero from one that was never
    // written.
    for (const char* key : {"MainColorR", "MainColorG", "MainColorB", "MainColorA"}) EXPECT_TRUE(engine.prefs().HasKey(key)) << key;
}

TEST_F(UtilityTest, FreshStoreGivesTransparentBlack) {
    ExpectColor(UI_ColorApply::GetColorWithPrefix("SecondaryTextColor"), {0.0f, 0.0f, 0.0f, 0.0f}, "absent keys");
}

TEST(ColorInverse, FlipsColourKeepsAlpha) {
    ExpectColor(UI_ColorApply::Inverse({0.2f, 0.4f, 1.0f, 0.5f}), {0.8f, 0.6f, 0.0f, 0.5f}, "inverse");
    // Inverting twice gives the start back: 0.3 becomes 0.7 and then 0.3 again, while alpha stays
    // 0.9 throughout.
    ExpectColor(UI_ColorApply::Inverse(UI_ColorApply::Inverse({0.3f, 0.7f, 0.1f, 0.9f})), {0.3f, 0.7f, 0.1f, 0.9f}, "twice");
}

// --- Selector to store to apply -------------------------------------------

struct ApplyCase {
    // Becomes part of the test's name, so it has to be unique in the suite and free of spaces and
    // punctuation.
    const char* name;
    bool hasButton;
    bool hasImage;
    bool hasText;
    UI_ColorApply::ContentType type;
    bool inverted;
};

class ThemeRoundTrip : public UtilityTest, public ::testing::WithParamInterface<ApplyCase> {};

TEST_P(ThemeRoundTrip, TintsButtonImageAndText) {
    const ApplyCase& c = GetParam();
    // A value that no theme colour or inverse has, so an image left alone can be told from a
    // tinted one.
    const Color untouched{0.42f, 0.42f, 0.42f, 0.42f};
    Create("Theme").AddComponent<UI_ColorSelector>().SelectedColorBlock = kTheme;
    GameObject& widget = Create("Widget");
    // A null pointer marks a widget part the case doesn't have, and its checks are skipped below.
    // The pointers are held while more components are added, so components must not move in
    // memory.
    Button* button = c.hasButton ? &widget.AddComponent<Button>() : nullptr;
    Image* image = c.hasImage ? &widget.AddComponent<Image>() : nullptr;
    Text* text = c.hasText ? &widget.AddComponent<Text>() : nullptr;
    if (image) image->color = untouched;
    auto& apply = widget.AddComponent<UI_ColorApply>();
    apply.Type = c.type;
    apply.Inverted = c.inverted;
    // Two frames let the theme be stored in one and read in the next, whichever component is
    // updated first.
    Step(2);

    const bool main = c.type == UI_ColorApply::ContentType::Main;
    const Color first = main ? kTheme.MainColor : kTheme.SecondaryColor;
    const Color second = main ? kTheme.SecondaryColor : kTheme.MainColor;
    // Applies to images and texts only. Inverted, SecondaryColor (0.9, 0.5, 0.25, 0.75) is
    // expected as (0.1, 0.5, 0.75, 0.75).
    const auto shown = [&c](const Color& col) { return c.inverted ? Inverted(col) : col; };
    if (button) {
        // Button states are never inverted.
        ExpectColor(button->colors.normalColor, first, "normal");
        ExpectColor(button->colors.highlightedColor, first, "highlighted");
        ExpectColor(button->colors.pressedColor, second, "pressed");
    }
    // Beside a button the image keeps its own colour, because the tint goes into the button's
    // state colours instead.
    if (image) ExpectColor(image->color, button ? untouched : shown(first), "image");
    if (text) ExpectColor(text->color, shown(main ? kTheme.TextColor : kTheme.SecondaryTextColor), "text");
}

using CT = UI_ColorApply::ContentType;
INSTANTIATE_TEST_SUITE_P(Widgets, ThemeRoundTrip,
                         ::testing::Values(ApplyCase{"ImageMain", false, true, false, CT::Main, false},
                                           ApplyCase{"ImageSecondaryInverted", false, true, false, CT::Secondary, true},
                                           ApplyCase{"ImageAndTextMainInverted", false, true, true, CT::Main, true},
                                           ApplyCase{"TextSecondary", false, false, true, CT::Secondary, false},
                                           ApplyCase{"ButtonMain", true, true, false, CT::Main, false},
                                           ApplyCase{"ButtonSecondaryInverted", true, true, true, CT::Secondary, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(UtilityTest, ThemeChangeShowsOnTheNextFrames) {
    auto& selector = Create("Theme").AddComponent<UI_ColorSelector>();
    selector.SelectedColorBlock = kTheme;
    GameObject& label = Create("Label");
    Text& text = label.AddComponent<Text>();
    // Type and Inverted keep their defaults, and the expected colours rely on those being Main and
    // not inverted.
    label.AddComponent<UI_ColorApply>();
    Step(2);
    ExpectColor(text.color, kTheme.TextColor, "first theme");
    // Only the field changes and nothing is called, so the selector has to store, and the label
    // read, again on later frames.
    selector.SelectedColorBlock.TextColor = {0.5f, 0.5f, 0.5f, 1.0f};
    Step(2);
    ExpectColor(text.color, {0.5f, 0.5f, 0.5f, 1.0f}, "second theme");
}

// The theme as authored in a scene file, through the store, onto an inverted text.
namespace fs = std::filesystem;

class ThemeScene : public UtilityTest {
protected:
    // Static because it runs as an argument to the base constructor, before this object exists.
    // The files are therefore on disk when the engine is built.
    static fs::path MakeAssets() {
        // The process id keeps test runs going on at the same time out of each other's directory.
        const fs::path root = fs::temp_directory_path() / ("busline-theme-" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root / "scenes");
        // The temporary stream closes at the end of the statement, so the file is complete before
        // anything reads it.
        std::ofstream(root / "scenes/scenes.json") << R"({"first": "Menu", "scenes": [{"name": "Menu", "file": "Menu.json"}]})";
        std::ofstream(root / "scenes/Menu.json") << R"({"objects": [
            {"name": "Theme", "components": [{"type": "UI_ColorSelector", "SelectedColorBlock": {
                "MainColor": "#FF0000", "SecondaryColor": [0, 1, 0, 0.5], "TextColor": [0.25, 0.5, 0.75], "SecondaryTextColor": "#000000"}}]},
            {"name": "Caption", "components": [{"type": "Text"}, {"type": "UI_ColorApply", "Type": 0, "Inverted": true}]}]})";
        return root;
    }
    ThemeScene() : UtilityTest(1, MakeAssets()) {
        // The scene file names its components by string, so "Text" must be registered before the
        // scene is loaded.
        if (!engine.types().Find("Text")) engine.types().Add<Text>("Text");
    }
    // This body runs before the base destructor, so the engine is still there to give its asset
    // root.
    ~ThemeScene() override { fs::remove_all(engine.assets().root()); }
};

TEST_F(ThemeScene, AuthoredThemeReachesInvertedText) {
    ASSERT_TRUE(engine.scenes().LoadSceneNow("Menu"));
    Step(2);
    ExpectColor(UI_ColorApply::GetColorWithPrefix("SecondaryColor"), {0.0f, 1.0f, 0.0f, 0.5f}, "stored secondary");
    const Text* caption = engine.world().Find("Caption")->GetComponent<Text>();
    // The authored TextColor has three numbers, (0.25, 0.5, 0.75), and is expected inverted with
    // an alpha of 1.
    ExpectColor(caption->color, {0.75f, 0.5f, 0.25f, 1.0f}, "caption");
}

}  // namespace
}  // namespace busline::test
