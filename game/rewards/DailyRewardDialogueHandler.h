#pragma once
#include <vector>

#include "core/AssetRef.h"
#include "core/Component.h"
#include "core/Ref.h"
#include "core/TypeRegistry.h"
#include "frame/ProductInfo.h"
#include "rewards/DailyReward.h"

namespace busline {

class GameObject;
class Text;

// The daily reward dialog: a strip of day cells, the days before the next
// one marked claimed, today's highlighted with a claim button, or the
// countdown to the next reward while none is due.
class DailyRewardDialogueHandler : public Component {
public:
    std::vector<ProductInfo> Products;
    std::vector<DailyReward> Rewards;  // the cycle, day 1 first
    int CurrentDailyRewardToShowIndex = -100;
    float HoursToCheckBeforeNextReward = 24.0f;
    Ref<Text> TimeDisplay;
    Ref<GameObject> Claim;
    Ref<GameObject> NoClaim;
    Ref<GameObject> ClaimObjectGlow;
    TemplateRef RewardCellTemplate;
    Ref<GameObject> RewardCellsParent;
    // Reference pixels between two cells; the strip is centred.
    float CellSpacing = 16.0f;

    void Start() override;
    void LateUpdate() override;

    void RefreshClaim();
    void UpdateTime();
    void ClaimDailyReward();
    void CloseButtonPressed();

    static void Describe(TypeBuilder<DailyRewardDialogueHandler>& t);

private:
    // The stored next day, brought back to day 1 when the cycle has no such day.
    int NextDay() const;
    void LayOutCells();
    void Close();

    bool closed_ = false;
};

}  // namespace busline
