/*
 * Keeps one settings object for the engine and answers the static getters from it. The first call
 * of Instance loads it through LoadOrDefaults, which validates a file that exists and turns a
 * LoadError into a log line and default values. Those defaults fill the slot as well, so a broken
 * file is read and reported once, not on every getter call.
 */
#include "frame/VELMGameplaySettings.h"

#include <optional>

#include "core/Engine.h"
#include "frame/EngineLocal.h"

namespace busline {
namespace {

// Ends validation at the first bad value; LoadOrDefaults catches the error and logs its text,
// which reads as file, JSON path and reason.
[[noreturn]] void Reject(const std::string& file, const std::string& path, const std::string& message) {
    throw LoadError(file + ": " + path + ": " + message);
}

}  // namespace

VELMGameplaySettings& VELMGameplaySettings::Instance() {
    Engine& engine = Engine::Current();
    auto& slot = EngineLocal<std::optional<VELMGameplaySettings>>::Of(engine);
    // An empty optional means not loaded yet, which keeps that state apart from settings that were
    // loaded and equal the defaults.
    if (!slot) slot = LoadOrDefaults(engine);
    return *slot;
}

VELMGameplaySettings VELMGameplaySettings::LoadOrDefaults(Engine& engine) {
    const std::string relative = std::string("settings/") + kAssetName + ".json";
    try {
        auto loaded = engine.assets().LoadSettings<VELMGameplaySettings>(kAssetName);
        // Only values from an existing file are checked; the file name is needed for the error
        // text.
        if (engine.assets().Exists(relative)) loaded->Validate(engine.assets().Resolve(relative).string());
        return std::move(*loaded);
    } catch (const LoadError& e) {
        engine.log().Error(std::string("gameplay settings unusable, running with the defaults: ") + e.what());
        return {};
    }
}

void VELMGameplaySettings::Validate(const std::string& file) const {
    // An enum variable can hold a number that has no enumerator, so the range is checked on the
    // plain integer.
    const int sync = static_cast<int>(vSync);
    if (sync < 0 || sync > 2) Reject(file, "/vSync", "expected 0, 1 or 2, found " + std::to_string(sync));
    const int buttons = static_cast<int>(ButtonsTypeInLevelSelection);
    if (buttons < 0 || buttons > 5) {
        Reject(file, "/ButtonsTypeInLevelSelection", "expected 0 to 5, found " + std::to_string(buttons));
    }
    // Zero passes here and in the hours check below; only values under zero are rejected.
    if (TotalLevels < 0) Reject(file, "/TotalLevels", "a level count cannot be negative");
    if (HoursToCheckBeforeNextReward < 0.0f) Reject(file, "/HoursToCheckBeforeNextReward", "hours cannot be negative");
    for (std::size_t i = 0; i < Products.size(); ++i) {
        // The id names the product's store key, so it must be its position.
        if (Products[i].ProductId != static_cast<int>(i)) {
            // A second product with id 5, for example, is reported at /Products/1/ProductId as
            // expected 1, found 5.
            Reject(file, "/Products/" + std::to_string(i) + "/ProductId",
                   "expected " + std::to_string(i) + " (the product's position in the list), found " +
                       std::to_string(Products[i].ProductId));
        }
    }
}

// Hands out the engine's own list, not a copy, so a caller's changes stay visible to later
// callers. The purchase counts are refreshed on each call.
std::vector<ProductInfo>& VELMGameplaySettings::getProducts() {
    auto& products = Instance().Products;
    for (ProductInfo& p : products) p.RefreshPurchasedCount();
    return products;
}

// Every getter here goes through Instance, so whichever runs first triggers the load.
int VELMGameplaySettings::getTargetFrameRate() { return Instance().TargetFrameRate; }
int VELMGameplaySettings::getTotalNoOfLevels() { return Instance().TotalLevels; }
int VELMGameplaySettings::getvSyncType() { return static_cast<int>(Instance().vSync); }
int VELMGameplaySettings::getButtonsTypeInLevelSelectionIndex() { return Instance().ButtonsTypeInLevelSelectionIndex; }
bool VELMGameplaySettings::getAlwaysShowDailyRewardOnStart() { return Instance().AlwaysShowDailyRewardOnStart; }
float VELMGameplaySettings::getHoursToCheckBeforeNextReward() { return Instance().HoursToCheckBeforeNextReward; }
bool VELMGameplaySettings::getDailyRewardsAllowed() { return Instance().DailyRewards; }
std::string VELMGameplaySettings::getMAIN_MENU_NAME() { return Instance().MAIN_MENU_NAME; }

// Restores the rule that Validate checks: after reordering, ids 2, 0, 1 become 0, 1, 2.
void VELMGameplaySettings::RefreshProductIds() {
    for (std::size_t i = 0; i < Products.size(); ++i) Products[i].ProductId = static_cast<int>(i);
}

// The paths in Validate's messages repeat these names, so a renamed field needs both places
// changed.
void VELMGameplaySettings::Describe(RecordBuilder<VELMGameplaySettings>& r) {
    r.Field("Products", &VELMGameplaySettings::Products)
        .Field("vSync", &VELMGameplaySettings::vSync)
        .Field("TargetFrameRate", &VELMGameplaySettings::TargetFrameRate)
        .Field("TotalLevels", &VELMGameplaySettings::TotalLevels)
        .Field("ButtonsTypeInLevelSelection", &VELMGameplaySettings::ButtonsTypeInLevelSelection)
        .Field("ButtonsTypeInLevelSelectionIndex", &VELMGameplaySettings::ButtonsTypeInLevelSelectionIndex)
        .Field("AlwaysShowDailyRewardOnStart", &VELMGameplaySettings::AlwaysShowDailyRewardOnStart)
        .Field("HoursToCheckBeforeNextReward", &VELMGameplaySettings::HoursToCheckBeforeNextReward)
        .Field("DailyRewards", &VELMGameplaySettings::DailyRewards)
        .Field("MAIN_MENU_NAME", &VELMGameplaySettings::MAIN_MENU_NAME);
}

}  // namespace busline
