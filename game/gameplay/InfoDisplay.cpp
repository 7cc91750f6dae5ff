/*
 * Keeps the XP total and shows it as a number and one of three mood sprites. Add_Xp and Minus_Xp
 * refresh the mood at once, while the number is copied to its text in Update. Code that writes
 * XpValue directly therefore changes the number but not the mood, until CheckMoodSwings runs.
 */
#include "gameplay/InfoDisplay.h"

#include <string>

#include "ui/Image.h"
#include "ui/Text.h"

namespace busline {
namespace {

constexpr int kHappyFrom = 90;
constexpr int kSadFrom = 50;
constexpr float kMetresPerKilometre = 1000.0f;

}  // namespace

void InfoDisplay::Start() {
    if (Happiness) Happiness->SetActive(false);
    if (XpAnim) XpAnim->SetActive(false);
    // Replaces whatever the field held before, so an XpValue set in the scene does not outlast
    // Start.
    XpValue = kStartXp;
}

void InfoDisplay::Update() {
    if (XpText) XpText->text = std::to_string(XpValue);
}

void InfoDisplay::Add_Xp(int value) {
    if (XpAnim) XpAnim->SetActive(true);
    XpValue += value;
    CheckMoodSwings();
    if (XpAnim) {
        if (auto* popup = XpAnim->GetComponentInChildren<Text>(true)) popup->text = "+ " + std::to_string(value);
    }
}

void InfoDisplay::Minus_Xp(int value) {
    const int result = XpValue - value;
    // The total stops at zero: taking 20 from 15 leaves 0, not -5.
    XpValue = result <= 0 ? 0 : result;
    CheckMoodSwings();
}

void InfoDisplay::CheckMoodSwings() {
    // Tested from the top down, so each limit belongs to the better mood: 90 is Happy, 89 and 50
    // are Sad, 49 is Angry.
    if (XpValue >= kHappyFrom) ShowFeeling(Happy);
    else if (XpValue >= kSadFrom) ShowFeeling(Sad);
    else ShowFeeling(Angry);
}

void InfoDisplay::GameOverInfoDisplay() {
    ShowFeeling(Angry);
    XpValue = 0;
}

void InfoDisplay::CalculateDistance(const Vec3& a, const Vec3& b) {
    distance = glm::length(b - a) / kMetresPerKilometre;
    // The cast drops the fraction, so 2900 m is kept as 2.9 but shown as "2 Km".
    if (distanceText) distanceText->text = std::to_string(static_cast<int>(distance)) + " Km";
}

void InfoDisplay::ShowFeeling(const AssetRef<Sprite>& sprite) {
    if (Feelings) Feelings->sprite = sprite;
}

void InfoDisplay::Describe(TypeBuilder<InfoDisplay>& t) {
    t.Field("XpValue", &InfoDisplay::XpValue)
        .Field("XpAnim", &InfoDisplay::XpAnim)
        .Field("XpText", &InfoDisplay::XpText)
        .Field("distance", &InfoDisplay::distance)
        .Field("distanceText", &InfoDisplay::distanceText)
        .Field("Feelings", &InfoDisplay::Feelings)
        .Field("Happy", &InfoDisplay::Happy)
        .Field("Sad", &InfoDisplay::Sad)
        .Field("Angry", &InfoDisplay::Angry)
        .Field("Happiness", &InfoDisplay::Happiness)
        .Op("Add_Xp", &InfoDisplay::Add_Xp)
        .Op("Minus_Xp", &InfoDisplay::Minus_Xp)
        .Op("GameOverInfoDisplay", &InfoDisplay::GameOverInfoDisplay)
        .Op("CheckMoodSwings", &InfoDisplay::CheckMoodSwings);
}

}  // namespace busline
