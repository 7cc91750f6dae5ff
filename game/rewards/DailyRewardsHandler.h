#pragma once
#include "core/AssetRef.h"
#include "core/Component.h"
#include "core/Ref.h"
#include "core/TypeRegistry.h"

namespace busline {

class GameObject;

// On the main menu: once per run decides whether a daily reward is due and,
// if so (or when the settings always show it), opens the daily reward
// dialog. Writes "DailyRewardToShowNow": the day claimable now, or -1.
class DailyRewardsHandler : public Component {
public:
    TemplateRef DailyRewardDialogueTemplate;
    Ref<GameObject> DailyRewardDialogueInstance;
    int NextDailyRewardToShowIndex = -1;
    float HoursToCheckBeforeNextReward = 24.0f;

    void Start() override;
    void ShowDailyRewardScreen();

    // Whether this run's check has been made (the dialog opens once per run).
    static bool CheckedThisRun();

    static void Describe(TypeBuilder<DailyRewardsHandler>& t);
};

}  // namespace busline
