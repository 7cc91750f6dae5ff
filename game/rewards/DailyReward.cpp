/*
 * Fills one day's cell of the reward strip and pays that day's reward out. Both halves switch on
 * the same Reward kind, so only the field of that kind counts: a Coins day ignores DiamondsToGive
 * and ProductIdToGive. Init leaves the cell in UI, where the dialog finds it again; GiveReward
 * needs no cell.
 */
#include "rewards/DailyReward.h"

#include "core/Engine.h"
#include "core/GameObject.h"
#include "frame/ProductInfo.h"
#include "frame/Progress.h"
#include "frame/VELMGameplaySettings.h"
#include "rewards/DailyRewardUI.h"
#include "rewards/RewardGrant.h"
#include "ui/Image.h"
#include "ui/Text.h"

namespace busline {
namespace {
void SetText(const Ref<Text>& label, const std::string& value) {
    if (label) label->text = value;
}
}  // namespace

void DailyReward::Init(const ProductInfo* product, int index, GameObject& parent, const TemplateRef& cellTemplate) {
    GameObject* cell = Engine::Current().scenes().Instantiate(cellTemplate, &parent.transform());
    UI = cell ? cell->GetComponent<DailyRewardUI>() : nullptr;
    // Without a cell, or without its DailyRewardUI component, UI stays null, and the dialog passes
    // over this day when it places and marks the cells.
    if (!UI) return;
    switch (Reward) {
        case RewardType::Coins:
            SetText(UI->Ammount, std::to_string(CoinsToGive));
            SetText(UI->Name, "Coins");
            break;
        case RewardType::Diamonds:
            SetText(UI->Ammount, std::to_string(DiamondsToGive));
            SetText(UI->Name, "Diamonds");
            break;
        case RewardType::Product:
            // The dialog passes null when the product id lies outside its list; the cell then
            // shows empty texts.
            SetText(UI->Ammount, product ? std::to_string(product->AmmountToAddWhenPurchased) : "");
            SetText(UI->Name, product ? product->ProductName : "");
            break;
    }
    // Days are counted from 0 in code and from 1 on screen: index 0 reads "Day 1".
    SetText(UI->Heading, "Day " + std::to_string(index + 1));
    if (UI->Icon && Icon) UI->Icon->sprite = Icon;
}

std::string DailyReward::GiveReward() const {
    Log& log = Engine::Current().log();
    log.Info("Giving Reward 2");
    std::string message;
    switch (Reward) {
        case RewardType::Product:
            message = RewardGrant::Product(ProductIdToGive);
            break;
        case RewardType::Coins:
            message = RewardGrant::Coins(CoinsToGive);
            break;
        case RewardType::Diamonds:
            message = RewardGrant::Diamonds(DiamondsToGive);
            log.Info("Giving Reward 3 " + std::to_string(Progress::TotalDiamonds()));
            break;
    }
    log.Info(message);
    return message;
}

void DailyReward::Describe(RecordBuilder<DailyReward>& r) {
    r.Field("ProductIdToGive", &DailyReward::ProductIdToGive)
        .Field("CoinsToGive", &DailyReward::CoinsToGive)
        .Field("DiamondsToGive", &DailyReward::DiamondsToGive)
        .Field("Reward", &DailyReward::Reward)
        .Field("Icon", &DailyReward::Icon);
}

}  // namespace busline
