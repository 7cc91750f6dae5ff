/*
 * Runs one showing of the gift card screen. Enabling it turns the cards face up for choosing again
 * and hides the done button; a pick is turned into a tier, which draws and grants the gift. The
 * given_ flag links the steps: it blocks a second gift and lets Back carry on. GiftMessage()
 * finally notifies the target object.
 */
#include "rewards/RandomCardGiftGenerator.h"

#include <algorithm>

#include "core/Engine.h"
#include "core/GameObject.h"
#include "frame/Progress.h"
#include "ui/Text.h"

namespace busline {

// Level 7 of 20 with 4 tiers gives 7 / 20 * 4 = 1.4, so tier 1. Level 20 gives 4, which the clamp
// brings back to 3, the last tier. Without levels the result is tier 0; without tiers it is 0 too,
// which GiveRandomGiftFromTier() rejects.
int RandomCardGiftGenerator::TierForLevel(int selectedLevel, int totalLevels, int tiers) {
    if (tiers <= 0 || totalLevels <= 0) return 0;
    const float t = static_cast<float>(selectedLevel) / static_cast<float>(totalLevels) * static_cast<float>(tiers);
    return std::clamp(static_cast<int>(t), 0, tiers - 1);
}

void RandomCardGiftGenerator::OnEnable() {
    // Each showing of the screen gives one gift.
    given_ = false;
    for (const auto& card : Buttons)
        if (card) card->SetActive(true);
    if (DoneButton) DoneButton->SetActive(false);
    if (CardResultShowText) CardResultShowText->text.clear();
}

void RandomCardGiftGenerator::Start() {
    if (DoneButton) DoneButton->SetActive(false);
    if (GameObject* result = world().Find("RandomCardResult"))
        if (auto* text = result->GetComponent<Text>()) CardResultShowText = text;
}

void RandomCardGiftGenerator::GiveRandomGiftWithSelectedLevel() {
    const int s = Progress::SelectedLevel();
    const int levels = Progress::TotalLevels();
    world().engine().log().Info("Selected Tier is " + std::to_string(s) + "  Tier " + std::to_string(levels));
    GiveRandomGiftFromTier(TierForLevel(s, levels, GetTotalTiersCount()));
}

// Grants at most one gift until OnEnable() clears given_. Later calls return before any draw.
void RandomCardGiftGenerator::GiveRandomGiftFromTier(int tier) {
    if (given_) return;
    Log& log = world().engine().log();
    if (tier < 0 || tier >= GetTotalTiersCount()) {
        log.Error("gift cards: no tier " + std::to_string(tier) + " (" + std::to_string(Tiers.size()) + " tiers)");
        return;
    }
    // Set only after the tier check, so a bad tier number does not use up this showing. A "No
    // Gift" answer does use it up.
    given_ = true;
    log.Info("Tier " + std::to_string(tier));
    const std::string message = Tiers[static_cast<std::size_t>(tier)].GiveRandomGift(world().engine().random());
    if (CardResultShowText) CardResultShowText->text = message;
    if (HideButtonsOnGiftGive)
        for (const auto& card : Buttons)
            if (card) card->SetActive(false);
    log.Info("Gift Message 1");
    // The way on appears only after the gift has been granted and its message set.
    if (DoneButton) DoneButton->SetActive(true);
}

// Sends Message to the target; with no target or an empty Message it only logs.
void RandomCardGiftGenerator::GiftMessage() {
    world().engine().log().Info("Gift Message 2");
    if (TargetToRecieveMessageAfterGiftRecieve && !Message.empty()) TargetToRecieveMessageAfterGiftRecieve->SendMessage(Message);
}

void RandomCardGiftGenerator::BackPressed() {
    if (given_) GiftMessage();
}

void RandomCardGiftGenerator::Describe(TypeBuilder<RandomCardGiftGenerator>& t) {
    using G = RandomCardGiftGenerator;
    t.Field("CardResultShowText", &G::CardResultShowText)
        .Field("Buttons", &G::Buttons)
        .Field("HideButtonsOnGiftGive", &G::HideButtonsOnGiftGive)
        .Field("Tiers", &G::Tiers)
        .Field("TargetToRecieveMessageAfterGiftRecieve", &G::TargetToRecieveMessageAfterGiftRecieve)
        .Field("Message", &G::Message)
        .Field("DoneButton", &G::DoneButton)
        .Op("GiveRandomGiftWithSelectedLevel", &G::GiveRandomGiftWithSelectedLevel)
        .Op("GiveRandomGiftFromTier", &G::GiveRandomGiftFromTier)
        .Op("GiftMessage", &G::GiftMessage)
        .Op("BackPressed", &G::BackPressed);
}

}  // namespace busline
