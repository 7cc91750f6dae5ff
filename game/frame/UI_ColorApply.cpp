/*
 * Reads the four theme colours from the progress store each frame, then colours the Button or,
 * without one, the Image, and separately the Text of the same object. ReadTheme has to run first
 * because both colouring steps use the members it fills.
 */
#include "frame/UI_ColorApply.h"

#include "frame/Progress.h"
#include "frame/UI_ColorSelector.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/Text.h"

namespace busline {

Color UI_ColorApply::GetColorWithPrefix(const std::string& prefix) {
    return {Progress::ThemeColor(prefix, 'R'), Progress::ThemeColor(prefix, 'G'), Progress::ThemeColor(prefix, 'B'),
            Progress::ThemeColor(prefix, 'A')};
}

// For example (0.2, 0.5, 1, 0.8) becomes (0.8, 0.5, 0, 0.8).
Color UI_ColorApply::Inverse(const Color& color) { return {1.0f - color.r, 1.0f - color.g, 1.0f - color.b, color.a}; }

void UI_ColorApply::Update() {
    ReadTheme();
    ApplyToButtonOrImage();
    ApplyToText();
}

void UI_ColorApply::ReadTheme() {
    MainColor = GetColorWithPrefix(UI_ColorSelector::kMainPrefix);
    SecondaryColor = GetColorWithPrefix(UI_ColorSelector::kSecondaryPrefix);
    TextColor = GetColorWithPrefix(UI_ColorSelector::kTextPrefix);
    SecondaryTextColor = GetColorWithPrefix(UI_ColorSelector::kSecondaryTextPrefix);
}

void UI_ColorApply::ApplyToButtonOrImage() const {
    const bool main = Type == ContentType::Main;
    // With a Button present the Image branch is skipped, so an Image on the same object keeps its
    // own colour value.
    if (auto* button = gameObject().GetComponent<Button>()) {
        // Button states keep the theme as it is; only image and text invert.
        const Color resting = main ? MainColor : SecondaryColor;
        // Pressing shows the other theme colour: a Main button turns secondary, a Secondary one
        // turns main.
        const Color pressed = main ? SecondaryColor : MainColor;
        button->colors.normalColor = resting;
        button->colors.highlightedColor = resting;
        button->colors.pressedColor = pressed;
    } else if (auto* image = gameObject().GetComponent<Image>()) {
        image->color = Shown(main ? MainColor : SecondaryColor);
    }
}

void UI_ColorApply::ApplyToText() const {
    if (auto* text = gameObject().GetComponent<Text>()) {
        // Text has its own pair of theme colours and is handled apart from the button and image,
        // so an object with both gets both.
        text->color = Shown(Type == ContentType::Main ? TextColor : SecondaryTextColor);
    }
}

void UI_ColorApply::Describe(TypeBuilder<UI_ColorApply>& t) {
    t.Field("Type", &UI_ColorApply::Type).Field("Inverted", &UI_ColorApply::Inverted);
}

}  // namespace busline
