#pragma once
#include <string>
#include <vector>

#include "core/TypeRegistry.h"
#include "frame/ProductInfo.h"
#include "frame/SelectionScreenButtonsType.h"
#include "frame/vSyncCountType.h"

namespace busline {

class Engine;

// The project-wide gameplay settings, authored in settings/GameplaySettings.json
// and read through the static getters. The running engine keeps one copy,
// loaded on first use; without the file every value is its default here.
struct VELMGameplaySettings {
    static constexpr const char* kAssetName = "GameplaySettings";

    std::vector<ProductInfo> Products;  // a product's index is its ProductId
    vSyncCountType vSync = vSyncCountType::DontvSync;
    int TargetFrameRate = 60;
    int TotalLevels = 10;
    SelectionScreenButtonsType ButtonsTypeInLevelSelection = SelectionScreenButtonsType::SimpleButtons;
    int ButtonsTypeInLevelSelectionIndex = 0;
    bool AlwaysShowDailyRewardOnStart = false;
    float HoursToCheckBeforeNextReward = 24.0f;
    bool DailyRewards = false;
    std::string MAIN_MENU_NAME = "MainMenu";

    // The running engine's copy. A broken file is logged (file and JSON path)
    // and the defaults are used, so the game still starts.
    static VELMGameplaySettings& Instance();

    // The product list, each PurchasedCount refreshed from the store first.
    static std::vector<ProductInfo>& getProducts();
    static int getTargetFrameRate();
    static int getTotalNoOfLevels();
    static int getvSyncType();
    static int getButtonsTypeInLevelSelectionIndex();
    static bool getAlwaysShowDailyRewardOnStart();
    static float getHoursToCheckBeforeNextReward();
    static bool getDailyRewardsAllowed();
    static std::string getMAIN_MENU_NAME();

    // Used while preparing the asset.
    void SetSelectionScreenButtonsType(SelectionScreenButtonsType type) { ButtonsTypeInLevelSelection = type; }
    void SetMAIN_MENU_NAME(std::string name) { MAIN_MENU_NAME = std::move(name); }
    void RefreshProductIds();

    static void Describe(RecordBuilder<VELMGameplaySettings>& r);

private:
    static VELMGameplaySettings LoadOrDefaults(Engine& engine);
    // Values the decoders accept but the game cannot use; throws LoadError.
    void Validate(const std::string& file) const;
};

}  // namespace busline
