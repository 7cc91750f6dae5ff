#pragma once
#include <string>

#include "core/AssetRef.h"
#include "core/Ref.h"
#include "core/TypeRegistry.h"
#include "rewards/RewardType.h"
#include "ui/Sprite.h"

namespace busline {

class GameObject;
class DailyRewardUI;
struct ProductInfo;

// One day of the daily reward cycle, as authored in the dialog.
struct DailyReward {
    int ProductIdToGive = 0;  // index into the settings' product list
    int CoinsToGive = 0;
    int DiamondsToGive = 0;
    RewardType Reward = RewardType::Coins;
    AssetRef<Sprite> Icon;
    Ref<DailyRewardUI> UI;  // the cell made by Init

    // Makes this day's cell from `cellTemplate` under `parent`: "Day " and
    // the day number, the reward's name and amount, its icon. `product` is
    // the granted product for a product reward.
    void Init(const ProductInfo* product, int index, GameObject& parent, const TemplateRef& cellTemplate);
    // Adds the reward to the store and returns the message for the player.
    std::string GiveReward() const;

    static void Describe(RecordBuilder<DailyReward>& r);
};

}  // namespace busline
