/*
 * Adds the components for daily rewards, gift cards, the product shop and the tutorial to the type
 * registry, each under a name string.
 */
#include "rewards/RewardsTypes.h"

#include "core/TypeRegistry.h"
#include "rewards/DailyRewardDialogueHandler.h"
#include "rewards/DailyRewardUI.h"
#include "rewards/DailyRewardsHandler.h"
#include "rewards/ProductSceneHandler.h"
#include "rewards/ProductShopButton.h"
#include "rewards/ProductUI.h"
#include "rewards/ProductsPurchaseHandler.h"
#include "rewards/RandomCardGiftGenerator.h"
#include "rewards/ScaleUpDown.h"
#include "rewards/TutorialEvents.h"
#include "rewards/TutorialHint.h"
#include "rewards/TutorialManager.h"

namespace busline {

// Add() takes the class as a template argument, which is why the component headers are included
// above. RandomCardTier and TutorialHelp have no line here: they are plain records, described
// through RecordBuilder, not components.
void RegisterRewardsTypes(TypeRegistry& types) {
    // Daily rewards.
    types.Add<DailyRewardsHandler>("DailyRewardsHandler");
    types.Add<DailyRewardDialogueHandler>("DailyRewardDialogueHandler");
    types.Add<DailyRewardUI>("DailyRewardUI");
    types.Add<ScaleUpDown>("ScaleUpDown");
    // Gift cards.
    types.Add<RandomCardGiftGenerator>("RandomCardGiftGenerator");
    // Product shop.
    types.Add<ProductsPurchaseHandler>("ProductsPurchaseHandler");
    types.Add<ProductUI>("ProductUI");
    types.Add<ProductSceneHandler>("ProductSceneHandler");
    types.Add<ProductShopButton>("ProductShopButton");
    // Tutorial.
    types.Add<TutorialManager>("TutorialManager");
    types.Add<TutorialHint>("TutorialHint");
    types.Add<TutorialEvents>("TutorialEvents");
}

}  // namespace busline
