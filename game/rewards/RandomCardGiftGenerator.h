#pragma once
#include <string>
#include <vector>

#include "core/Component.h"
#include "core/Ref.h"
#include "core/TypeRegistry.h"
#include "rewards/RandomCardTier.h"

namespace busline {

class GameObject;
class Text;

// The gift card screen: face-down cards, one gift per showing of the screen
// however often the player taps, from the tier the level reached earns; the
// done button tells the host (the level-complete flow) to carry on.
class RandomCardGiftGenerator : public Component {
public:
    Ref<Text> CardResultShowText;  // replaced by "RandomCardResult"'s text when that object exists
    std::vector<Ref<GameObject>> Buttons;
    bool HideButtonsOnGiftGive = true;
    std::vector<RandomCardTier> Tiers;  // tier 0 first
    Ref<GameObject> TargetToRecieveMessageAfterGiftRecieve;
    std::string Message;
    Ref<GameObject> DoneButton;

    // s of L levels and n tiers: s / L * n, truncated and kept in the list.
    static int TierForLevel(int selectedLevel, int totalLevels, int tiers);

    void OnEnable() override;
    void Start() override;

    void GiveRandomGiftWithSelectedLevel();
    void GiveRandomGiftFromTier(int tier);
    void GiftMessage();
    // Escape or pad B: carries on once a card is turned; before that the
    // screen waits for a pick, so a stray Back never throws the gift away.
    void BackPressed();
    int GetTotalTiersCount() const { return static_cast<int>(Tiers.size()); }
    bool given() const { return given_; }

    static void Describe(TypeBuilder<RandomCardGiftGenerator>& t);

private:
    bool given_ = false;
};

}  // namespace busline
